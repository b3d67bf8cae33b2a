// Boxes of a headless run: one line each, answered OK (Yes).
#include "app/headless_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace vfd {
namespace {

TEST(HeadlessDialogsTest, EveryBoxIsOneLine) {
  EXPECT_EQ(BoxLine("PASS!", "PASS!"), "[PASS!] PASS!");
  EXPECT_EQ(BoxLine("Confirm", "This file already exists.\nWould you like to replace it?"),
            "[Confirm] This file already exists. | Would you like to replace it?");
  EXPECT_EQ(BoxLine("Error", "File can't read\r\n\r\nstore.cfg line 1: too short\n"),
            "[Error] File can't read | store.cfg line 1: too short");
  EXPECT_EQ(BoxLine("Result", ""), "[Result] ");
}

// Nothing a terminal would act on reaches it: a file's ESC ] 0 ; ... BEL would retitle the
// installer's terminal, a C1 CSI start a control sequence.
TEST(HeadlessDialogsTest, CharactersATerminalWouldActOnAreShownEscaped) {
  using namespace std::string_view_literals;
  struct Case {
    std::u16string_view text;
    const char* shown;
  };
  const Case cases[] = {
      {u"\x1b]0;owned\x07"sv, "\\x1b]0;owned\\x07"},
      {u"bell\x07 null\x00x"sv, "bell\\x07 null\\x00x"},
      {u"del\x7f c1\x9b\x85"sv, "del\\x7f c1\\u009b\\u0085"},
      {u"kept byte \uF781"sv, "kept byte \\x81"},
      {u"tab\tand\nline, \u00e9\u20ac\u4e2d \\x41"sv, "tab\tand\nline, \u00e9\u20ac\u4e2d \\x41"},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text.data(), static_cast<qsizetype>(c.text.size()));
    EXPECT_EQ(PrintableText(text).toStdString(), c.shown) << c.shown;
  }
  EXPECT_EQ(BoxLine("Error", QStringLiteral("msg=\x1b[2J")), "[Error] msg=\\x1b[2J");
}

TEST(HeadlessDialogsTest, PrintsEveryBoxAndAnswersOkOrYes) {
  char* buffer = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  ASSERT_NE(out, nullptr);
  HeadlessDialogs dialogs(out);

  EXPECT_EQ(dialogs.MessageBox("Success", "Result", kBoxOk), kAnswerOk);
  EXPECT_EQ(dialogs.MessageBox("Sure?", "Warning", kBoxOkCancel), kAnswerOk);
  EXPECT_EQ(dialogs.MessageBox("Close?", "Close Serial Port", kBoxYesNo), kAnswerYes);
  EXPECT_EQ(dialogs.MessageBox("Replace?", "Confirm", kBoxYesNoCancel), kAnswerYes);
  EXPECT_FALSE(dialogs.OpenFile("cfg file|*.cfg", "/opt").has_value());
  EXPECT_FALSE(dialogs.SaveFile("cfg file|*.cfg", "cfg", "/opt").has_value());
  EXPECT_EQ(dialogs.MessageBox("Fail! Parity Incorrectly!", "Fail!", kBoxOk), kAnswerOk);
  std::fclose(out);

  EXPECT_EQ(std::string(buffer, size),
            "[Result] Success\n"
            "[Warning] Sure?\n"
            "[Close Serial Port] Close?\n"
            "[Confirm] Replace?\n"
            "[Open] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Save] cfg file|*.cfg: no file dialog without a screen, cancelled\n"
            "[Fail!] Fail! Parity Incorrectly!\n");
  std::free(buffer);
}

}  // namespace
}  // namespace vfd
