// The power-up message field: it shows the display's message without the record's padding,
// typing at its end extends the message, and what is sent and exported is padded as before.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <cstring>

#include "device/settings_file.h"
#include "key_presses.h"
#include "tests/support/temp_folder.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

std::array<uint8_t, sim::kMessageBytes> MessageOf(const char* text) {
  std::array<uint8_t, sim::kMessageBytes> message = sim::DisplaySettings::FilledMessage(' ');
  std::memcpy(message.data(), text, std::strlen(text));
  return message;
}

class MessageFieldTest : public WindowFixture {
 protected:
  // Connects to a display holding message; the field then shows what it read.
  void ConnectWithMessage(const char* text) {
    sim::DisplayState state;
    state.settings.message = MessageOf(text);
    StartWindow(state);
    ConnectToDisplay();
  }
  QLineEdit* Field() { return Child<QLineEdit>("Edit1"); }
  // Types text where the caret stands, key by key, as the user does.
  void Type(const QString& text) {
    Field()->setFocus();
    TypeText(Field(), text);
  }
  TempFolder folder;
};

TEST_F(MessageFieldTest, ShowsTheDisplaysMessageWithoutItsPadding) {
  struct Case {
    const char* stored;
    const char* shown;
  };
  const Case cases[] = {
      {"HELLO", "HELLO"},
      {"  CENTRED  ", "  CENTRED"},  // leading spaces are the message's own
      {"", ""},
      {"TWENTY CHARACTERS OK", "TWENTY CHARACTERS OK"},
      {"TWO  WORDS", "TWO  WORDS"},
  };
  for (const Case& c : cases) {
    ConnectWithMessage(c.stored);
    EXPECT_EQ(Field()->text(), QString::fromLatin1(c.shown)) << c.stored;
    // The report shows the record as it stands, padding and all, as before.
    const std::string padded(reinterpret_cast<const char*>(MessageOf(c.stored).data()),
                             sim::kMessageBytes);
    EXPECT_TRUE(form->SettingsReport().contains(QString::fromLatin1(padded.c_str())))
        << form->SettingsReport().toStdString();
    StopWindow();
  }
}

TEST_F(MessageFieldTest, TypingAtTheEndExtendsTheMessageAndTheDisplayGetsItPadded) {
  ConnectWithMessage("HELLO");
  Field()->end(false);
  Type(QStringLiteral(" WORLD"));
  EXPECT_EQ(Field()->text(), QStringLiteral("HELLO WORLD"));

  Press(kFuncSetToDevice);

  EXPECT_EQ(display->Snapshot().settings.message, MessageOf("HELLO WORLD"));
  EXPECT_EQ(Field()->text(), QStringLiteral("HELLO WORLD"));  // read back, unpadded
}

TEST_F(MessageFieldTest, ExportWritesTheMessagePaddedToTheWholeRecord) {
  ConnectWithMessage("OPEN");
  Field()->end(false);
  Type(QStringLiteral(" 24H"));
  const std::string cfg = folder.File("shop.cfg");
  dialogs.files = {QString::fromStdString(cfg)};

  Press(kFuncExportSettings);

  DeviceConfig read{};
  const Outcome imported = ImportSettings(cfg, read);
  ASSERT_TRUE(imported.Ok()) << imported.detail;
  const char expected[] = "OPEN 24H                ";  // the record's 24 bytes
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(read.message), sizeof read.message),
            std::string(expected, sizeof read.message));
}

}  // namespace
}  // namespace vfd::test
