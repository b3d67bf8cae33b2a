// Set to device, get from device, export and import, the demonstration and automation mode,
// through the window against the simulated display.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <sys/resource.h>

#include <climits>
#include <optional>
#include <cstring>

#include "device/settings_file.h"
#include "platform/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "ui/dialog_folders.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

class DispatcherSettingsTest : public WindowFixture {
 protected:
  // Picks an item as the user does: selection, then the change handler.
  void Choose(const char* comboName, const QString& text) {
    // A fatal assertion here only leaves this helper, and the test goes on. The index is checked
    // so that a misspelt item fails loudly instead of selecting index -1.
    QComboBox* combo = Child<QComboBox>(comboName);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. It is
    // emitted here so that the window's change handler runs.
    emit combo->activated(index);
  }

  TempFolder folder;
};

TEST_F(DispatcherSettingsTest, SetToDeviceWritesThePageAndReadsItBack) {
  StartWindow();
  ConnectToDisplay();
  Choose("ComboBox1", QStringLiteral("19200"));
  Choose("ComboBox4", QStringLiteral("3=U.K."));
  Choose("ComboBox5", QStringLiteral("2=PC850 (Multilingual)"));
  Choose("ComboBox6", QStringLiteral("3=DSP800"));
  // The click checks the box, which the display then stores as disInfo 1.
  Child<QCheckBox>("CheckBox1")->click();
  Child<QLineEdit>("Edit1")->setText(QStringLiteral("WELCOME"));

  Press(kFuncSetToDevice);

  ASSERT_EQ(dialogs.boxes.size(), 1u) << Describe(dialogs.boxes.back());
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  const sim::DisplaySettings stored = display->Snapshot().settings;
  EXPECT_EQ(stored.baudCode, sim::kBaud19200);
  EXPECT_EQ(stored.charSet, 3);
  EXPECT_EQ(stored.codePage, 2);
  EXPECT_EQ(stored.commandType, '3');
  EXPECT_EQ(stored.disInfo, 1);
  // The stored message is padded with spaces to the field's full length.
  EXPECT_EQ(std::string(stored.message.begin(), stored.message.end()), "WELCOME             ");
  // Read back over the line at its new speed.
  EXPECT_TRUE(form->Linked());
  EXPECT_EQ(Child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("19200"));
  EXPECT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("3=U.K."));
  // Choosing "2=PC850" sets the message code page to 850 after the read-back.
  EXPECT_EQ(form->dispatcher().Pages().MessageCodePage(), 850);
}

TEST_F(DispatcherSettingsTest, ExportThenImportRestoresThePageWithoutTouchingTheDisplay) {
  sim::DisplayState state;
  state.settings.charSet = 7;
  StartWindow(state);
  ConnectToDisplay();
  // The same path serves the export and the later import, so the import reads exactly what was
  // written.
  const QString cfg = QString::fromStdString(folder.File("shop.cfg"));
  const QString cwd = QDir::currentPath();
  dialogs.files = {cfg};

  Press(kFuncExportSettings);

  ASSERT_EQ(dialogs.fileAsks.size(), 1u);
  EXPECT_TRUE(dialogs.fileAsks[0].save);
  EXPECT_EQ(dialogs.fileAsks[0].filter, QStringLiteral("cfg file|*.cfg"));
  EXPECT_EQ(dialogs.fileAsks[0].defaultExt, QStringLiteral("cfg"));
  EXPECT_EQ(dialogs.fileAsks[0].initialDir, FirstDialogFolder());
  // Neither file dialog changes the process's working directory.
  EXPECT_EQ(QDir::currentPath(), cwd);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  ASSERT_FALSE(folder.Read("shop.cfg").empty());

  // Changes the page after exporting, so the import has something to restore.
  Choose("ComboBox4", QStringLiteral("1=FRANCE"));
  ASSERT_EQ(form->dispatcher().Config().charSet, 1);
  dialogs.Clear();
  dialogs.files = {cfg};

  Press(kFuncImportSettings);

  ASSERT_EQ(dialogs.fileAsks.size(), 1u);
  EXPECT_FALSE(dialogs.fileAsks[0].save);
  EXPECT_EQ(dialogs.fileAsks[0].filter, QStringLiteral("cfg file|*.cfg"));
  // The import dialog opens in the folder the export just used.
  EXPECT_EQ(dialogs.fileAsks[0].initialDir, QString::fromStdString(folder.path()));
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  EXPECT_EQ(form->dispatcher().Config().charSet, 7);
  EXPECT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("7=SPAIN"));
  EXPECT_EQ(display->Snapshot().settings.charSet, 7);
  // Importing only changes the page. The display keeps 7 from the start and stores nothing new
  // within 300 ms.
  EXPECT_FALSE(display->WaitForEffect(sim::Effect::kSettingStored, 300ms)) << "import wrote";
}

TEST_F(DispatcherSettingsTest, CancelledFileDialogsDoNothing) {
  StartWindow();
  const QString cwd = QDir::currentPath();
  // No file is queued, so each dialog returns without one. No box follows, and nothing is written
  // to the folder or the working directory.
  for (int code : {kFuncExportSettings, kFuncCheckExport, kFuncImportSettings}) {
    dialogs.Clear();
    Press(code);
    EXPECT_EQ(dialogs.fileAsks.size(), 1u) << code;
    EXPECT_TRUE(dialogs.boxes.empty()) << code;
  }
  EXPECT_EQ(QDir::currentPath(), cwd);
  EXPECT_TRUE(QDir(QString::fromStdString(folder.path())).isEmpty());
}

TEST_F(DispatcherSettingsTest, MalformedFileIsRefusedWithItsReasonAndChangesNothing) {
  StartWindow();
  ConnectToDisplay();
  // A byte copy of the settings record. memcmp compares the whole object, padding included,
  // against the record after the refused import.
  const DeviceConfig before = form->dispatcher().Config();
  const std::string bad = folder.Write("bad.cfg", "this is not a settings file\r\n");
  dialogs.files = {QString::fromStdString(bad)};

  Press(kFuncImportSettings);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  const QStringList lines = dialogs.boxes[0].text.split(u'\n');
  ASSERT_EQ(lines.size(), 2) << dialogs.boxes[0].text.toStdString();
  EXPECT_EQ(lines[0], QStringLiteral("File can't read, Please check the file is exist!"));
  EXPECT_TRUE(lines[1].contains(QStringLiteral("bad.cfg"))) << lines[1].toStdString();
  EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
  EXPECT_EQ(std::memcmp(&before, &form->dispatcher().Config(), sizeof before), 0);
}

// A failed export says why on the box's second line, as a failed import does; the file that
// was there stays.
TEST_F(DispatcherSettingsTest, AFailedExportShowsItsReason) {
  struct Case {
    const char* label;
    std::string name;
    uint8_t charSet;
    rlim_t fileSizeLimit;
    const char* reason;
  };
  // Three ways to fail. Character set 120 lies outside 0..99. NAME_MAX - 4 characters plus ".cfg"
  // fill the whole name, so no longer temporary name fits. A file-size limit of 8 bytes makes the
  // write fail with "File too large".
  const Case cases[] = {
      {"value outside 0..99", "shop.cfg", 120, RLIM_INFINITY, "the character set value 120"},
      {"no room for the temporary name", std::string(NAME_MAX - 4, 'n') + ".cfg", 0,
       RLIM_INFINITY, "File name too long"},
      {"file-size limit", "limited.cfg", 0, 8, "File too large"},
  };
  StartWindow();
  // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored, the write fails with an error instead.
  IgnoreFileSizeLimitSignal();  // as the program does at its start
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Writes an earlier file each time, to check that a failed export leaves it as it was.
    const std::string file = folder.Write(c.name, "previous export");
    dialogs.Clear();
    dialogs.files = {QString::fromStdString(file)};
    StateOf(form->dispatcher()).deviceConfig.charSet = c.charSet;
    // No selection in the character-set list: the page keeps the record's value.
    StateOf(form->dispatcher()).pages.Choose(kListCharSet, -1);
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Only the soft limit is lowered and the hard limit stays. The limit is restored right after
    // the export, so the checks and the next case write normally.
    const rlimit limit{c.fileSizeLimit, previous.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    form->dispatcher().FuncControl(kFuncExportSettings);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &previous), 0);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Error"));
    const QStringList lines = dialogs.boxes[0].text.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << dialogs.boxes[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("File can't write, Please check the file is exist!"));
    EXPECT_TRUE(lines[1].contains(QString::fromLatin1(c.reason))) << lines[1].toStdString();
    EXPECT_EQ(folder.Read(c.name), "previous export");
  }
}

// ESC/POS ('1') has a demonstration and AEDEX ('4') has none. Each case starts its own window and
// display and stops them before the next case.
TEST_F(DispatcherSettingsTest, DemoRunsOnlyInCommandSetsThatHaveOne) {
  struct Case {
    char commandType;
    const char* box;
    uint32_t demoRuns;
  };
  const Case cases[] = {
      {'1', "[Result] Success (0)", 1},                                 // ESC/POS
      {'4', "[Error] The firmware not support this function! (0)", 0},  // AEDEX
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.commandType);
    sim::DisplayState state;
    state.settings.commandType = c.commandType;
    StartWindow(state);
    ConnectToDisplay();

    Press(kFuncDemo);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Describe(dialogs.boxes[0]), c.box);
    if (c.demoRuns > 0) {
      EXPECT_TRUE(display->WaitForEffect(sim::Effect::kDemoRan, 2000ms));
    }
    EXPECT_EQ(display->Snapshot().demoRuns, c.demoRuns);
    StopWindow();
    dialogs.Clear();
  }
}

TEST_F(DispatcherSettingsTest, AutomationModeLeavesOutSuccessBoxesButNotErrors) {
  sim::DisplayState state;
  state.settings.charSet = 4;
  StartWindow(state);
  // The Batch is built in place from the dispatcher and puts it into automation mode. In that mode
  // the successful connect, read and scan below show no box.
  std::optional<Dispatcher::Batch> batch(std::in_place, form->dispatcher());
  SelectDisplayPort();

  form->FuncControl(kFuncConnect);
  ASSERT_TRUE(form->Linked());
  form->FuncControl(kFuncGetFromDevice);
  // Auto-scan while already linked still ends linked and adds no box.
  form->FuncControl(kFuncAutoScan);
  ASSERT_TRUE(form->Linked());

  // The command line's import takes its file and asks for none.
  const std::string good = folder.File("good.cfg");
  // The file is written directly and the character set is set to 0. The import must then bring
  // back 4 without a file dialog or a box.
  ASSERT_EQ(ExportSettings(good, form->dispatcher().Config()), SUCCESS);
  StateOf(form->dispatcher()).deviceConfig.charSet = 0;
  EXPECT_TRUE(ImportSettingsFrom(form->dispatcher(), good).Ok());
  EXPECT_EQ(form->dispatcher().Config().charSet, 4);
  EXPECT_TRUE(dialogs.boxes.empty()) << Describe(dialogs.boxes.front());
  EXPECT_TRUE(dialogs.fileAsks.empty());

  // A missing file is an error, and errors still show their box in automation mode.
  EXPECT_EQ(ImportSettingsFrom(form->dispatcher(), folder.File("missing.cfg")), FILE_NOT_EXIST);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.startsWith(
      QStringLiteral("File not exist, Please check the file is exist!")));

  // Opening the Scan page ends automation mode.
  form->MenuControl(kMenuScan);
  EXPECT_FALSE(form->dispatcher().AutomationMode());
}

}  // namespace
}  // namespace vfd::test
