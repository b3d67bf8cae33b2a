// The hand-over to the external LCM writer: its path is a setting; a writer that is not there
// or cannot run is named in a box and nothing goes to the display; a started writer leaves
// the link indicator showing the port closed.
#include <QLabel>
#include <QSettings>
#include <QTabWidget>
#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/temp_folder.h"
#include "ui/lcm_handover.h"
#include "ui/user_settings.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The script writes its working directory and then each argument, one per line, to a temporary
// file and only then renames it to writer.out, so a test polling for writer.out never reads half
// the output.
constexpr char kRecordingWriter[] =
    "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > writer.out.tmp\n"
    "mv writer.out.tmp writer.out\n";

// Both tests store the writer path in the user settings before starting the window, and choose the
// Firmware Update tab only after connecting.
class LcmWriterTest : public WindowFixture {
 protected:
  void StartGraphic() {
    sim::DisplayState state;
    // This text reappears in the passing test as the writer's first argument, prefixed with PN:.
    state.firmwareText = "7QXKRT2(010)";
    StartWindow(state);
    ConnectToDisplay();
  }
  void SetWriter(const std::string& path) {
    OpenUserSettings()->setValue(QLatin1String(kLcmWriterSetting), QString::fromStdString(path));
  }
  QTabWidget* Tabs() { return Child<QTabWidget>("PageControl1"); }
  TempFolder writerFolder;
};

TEST_F(LcmWriterTest, AWriterThatCannotRunIsNamedAndTheDisplayStaysInItsApplication) {
  struct Case {
    const char* name;
    const char* writer;  // the file at the set path, or null for none
    fs::perms perms;
    const char* why;
  };
  // The missing case writes no file, so the set path names nothing; the other case writes the
  // recording script but grants only read and write, no execute.
  const Case cases[] = {
      {"missing", nullptr, fs::perms::none, "No such file or directory"},
      {"not executable", kRecordingWriter, fs::perms::owner_read | fs::perms::owner_write,
       "not executable"},
  };
  // Each case starts and stops its own window, so the single box, the link and the tab checked
  // belong to that case alone.
  for (const Case& c : cases) {
    const std::string path = writerFolder.File(c.name);
    if (c.writer != nullptr) {
      writerFolder.Write(c.name, c.writer);
      fs::permissions(path, c.perms);
    }
    SetWriter(path);
    StartGraphic();
    // The handle is taken before the tab is chosen, so an equal handle afterwards shows the same
    // link survived rather than a reconnect.
    const LinkHandle link = form->dispatcher().Link().Handle();
    ChooseTab(form->FirmwareTab());

    ASSERT_EQ(dialogs.boxes.size(), 1u) << c.name;
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error")) << c.name;
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QString::fromStdString(path))) << c.name;
    EXPECT_TRUE(dialogs.boxes[0].text.contains(QLatin1String(c.why)))
        << dialogs.boxes[0].text.toStdString();
    EXPECT_TRUE(form->Linked()) << c.name;
    EXPECT_EQ(form->dispatcher().Link().Handle(), link) << c.name;
    EXPECT_FALSE(Child<QLabel>("Image28")->isHidden()) << c.name;
    EXPECT_EQ(Tabs()->currentWidget(), form->ConfigurationTab()) << c.name;
    // A negative wait always takes the full 300 ms; a bootloader entry here would mean the display
    // was handed over despite the error.
    EXPECT_FALSE(display->WaitForEffect(sim::Effect::kEnteredBootLoader, 300ms)) << c.name;
    StopWindow();
  }
}

TEST_F(LcmWriterTest, TheWriterAtTheSetPathStartsAndTheIndicatorShowsThePortClosed) {
  const std::string path = writerFolder.Write("writer.sh", kRecordingWriter);
  // owner_all adds the execute bit that the failing case lacks.
  fs::permissions(path, fs::perms::owner_all);
  SetWriter(path);
  StartGraphic();
  ChooseTab(form->FirmwareTab());

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Close Serial Port"));
  EXPECT_FALSE(form->Linked());
  for (const char* part : {"Image28", "Label35", "Label36"})
    EXPECT_TRUE(Child<QLabel>(part)->isHidden()) << part;
  EXPECT_TRUE(display->WaitForEffect(sim::Effect::kEnteredBootLoader, 2000ms));
  // Polls up to 250 times 20 ms, about five seconds; if writer.out never appears, the read below
  // still runs and the comparison fails.
  for (int i = 0; i < 250 && !fs::exists(writerFolder.File("writer.out")); ++i)
    std::this_thread::sleep_for(20ms);
  // The first line is the writer's working directory, compared with the resolved temporary folder,
  // then the three arguments: the firmware text with PN:, the display's port name and the line
  // settings.
  EXPECT_EQ(writerFolder.Read("writer.out"),
            fs::canonical(writerFolder.path()).string() + "\nPN:7QXKRT2(010)\n" +
                display->PortName() + "\n9600,N,8,1\n");
}

}  // namespace
}  // namespace vfd::test
