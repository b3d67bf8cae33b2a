// SPDX-License-Identifier: GPL-3.0-or-later
// Menu, pages, tabs, keys, the link indicator's blink, the version label and the LCM
// hand-over of the Firmware Update tab.
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/debug_trace.h"
#include "tests/support/temp_folder.h"
#include "ui/lcm_handover.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

// Reads which page group is visible and compares label pictures with the skin files under the
// program folder's res directory.
class NavigationTest : public WindowFixture {
 protected:
  // Returns the first of the four groups that is not hidden, or an empty string when all are
  // hidden.
  QString ShownPage() {
    for (const char* name : {"ScanGroup", "Group_Index", "CheckGroup", "ChangeGroup"}) {
      if (!Child<QGroupBox>(name)->isHidden()) return QString::fromLatin1(name);
    }
    return QString();
  }
  // Both sides are converted to RGB32 so a loaded JPEG and a label pixmap compare on pixels, not
  // on image format.
  QImage Skin(const char* name) {
    return QImage(QDir(form->AppDir()).filePath(QStringLiteral("res/") + QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
  }
  static QImage Shown(const QLabel* picture) {
    return picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
  }
};

TEST_F(NavigationTest, StartsOnTheHowToUsePageWithTheVersionAndWithoutLink) {
  // The capture is made before the window starts, so the trace written while ports are added is
  // recorded.
  TraceCapture trace;
  StartWindow();
  EXPECT_TRUE(trace.Contains("Add Port::" + display->PortName()));
  QListWidget* ports = Child<QListWidget>("ListBox1");
  // Only the simulated display's port is listed, and it is already selected.
  ASSERT_EQ(ports->count(), 1);
  EXPECT_EQ(ports->currentRow(), 0);
  EXPECT_EQ(ShownPage(), QStringLiteral("Group_Index"));
  QLabel* version = Child<QLabel>("Label8");
  EXPECT_EQ(version->text(), QStringLiteral("V " VFD_VERSION_TEXT));
  // right() is the last pixel inside the label, so right() + 1 is its edge, which must sit 10
  // pixels from the window's right side.
  EXPECT_EQ(version->geometry().right() + 1, form->width() - 10);
  EXPECT_TRUE(Child<QLabel>("Image28")->isHidden());
  EXPECT_FALSE(form->Linked());
  EXPECT_FALSE(form->dispatcher().AutomationMode());
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(Child<QTabWidget>("PageControl1")->isTabVisible(3));  // LOGO Setting
  for (int i = 0; i < kMenuEntries; ++i) {
    EXPECT_FALSE(Shown(form->MenuPair(i).picture).isNull()) << "menu " << i;
  }
}

TEST_F(NavigationTest, MenuClicksShowPagesAndMoveTheHighlight) {
  StartWindow();
  struct Case {
    int entry;
    const char* page;
  };
  // Clicking the current entry again must keep its highlight, so the previous entry's picture is
  // checked only when the entry changes.
  const Case cases[] = {{kMenuScan, "ScanGroup"},     {kMenuCheck, "CheckGroup"},
                        {kMenuChange, "ChangeGroup"}, {kMenuHowTo, "Group_Index"},
                        {kMenuHowTo, "Group_Index"},  // again: stays highlighted
                        {kMenuScan, "ScanGroup"}};
  int previous = -1;
  for (const Case& c : cases) {
    Click(form->MenuPair(c.entry).caption);
    EXPECT_EQ(ShownPage(), QString::fromLatin1(c.page));
    EXPECT_EQ(Shown(form->MenuPair(c.entry).picture), Skin("motion.jpg")) << c.entry;
    if (previous >= 0 && previous != c.entry) {
      EXPECT_EQ(Shown(form->MenuPair(previous).picture), Skin("bottom.jpg")) << previous;
    }
    // Every page group stands at the same position in the window.
    EXPECT_EQ(Child<QGroupBox>(c.page)->pos(), QPoint(103, 73));
    previous = c.entry;
  }
}

// The menu and the picture buttons are reached with Tab, show a frame while they have the
// focus, and are pressed with Enter or Space.
TEST_F(NavigationTest, MenuAndButtonsWorkFromTheKeyboard) {
  StartWindow();
  // Focus and key events need the active window; waits up to 100 rounds of 10 ms for the platform
  // to activate it.
  form->activateWindow();
  for (int i = 0; i < 100 && !form->isActiveWindow(); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  ASSERT_TRUE(form->isActiveWindow());
  QLabel* check = form->MenuPair(kMenuCheck).caption;
  // Grabbed before focusing, so a focus frame shows as changed pixels.
  const QImage unfocused = check->grab().toImage();
  check->setFocus(Qt::TabFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), check);
  EXPECT_NE(check->grab().toImage(), unfocused) << "no focus frame";

  // Each key goes to whichever widget has focus at that moment, so keys follow focus as Tab moves
  // it.
  const auto key = [](Qt::Key k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
  };
  key(Qt::Key_Return);
  EXPECT_EQ(ShownPage(), QStringLiteral("CheckGroup"));
  // Tab from the Check caption must reach the Change caption, so captions are in menu order in the
  // focus chain.
  key(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), form->MenuPair(kMenuChange).caption);
  key(Qt::Key_Space);
  EXPECT_EQ(ShownPage(), QStringLiteral("ChangeGroup"));

  form->MenuControl(kMenuScan);
  form->ButtonPair(kFuncConnect).caption->setFocus(Qt::TabFocusReason);
  // With no port selected, Enter on Connect produces the select-port box, which proves Enter
  // pressed the button.
  Child<QListWidget>("ListBox1")->setCurrentItem(nullptr);
  key(Qt::Key_Enter);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes.front().text, QStringLiteral("Please select serial port first!"));
}

TEST_F(NavigationTest, ChangeSettingsAlwaysOpensOnConfiguration) {
  StartWindow();
  form->SelectTab(form->UserFontTab());
  form->MenuControl(kMenuChange);
  EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentWidget(), form->ConfigurationTab());
}

TEST_F(NavigationTest, CtrlBackslashTogglesTheEncryptionButton) {
  StartWindow();
  const SkinPair& encryption = form->ButtonPair(kFuncEncryption);
  EXPECT_TRUE(encryption.picture->isHidden());
  for (bool shown : {true, false}) {
    // The event's text is character 28, the one Ctrl with backslash yields; the first press shows
    // the button, the second hides it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Backslash, Qt::ControlModifier, QString(QChar(28)));
    QCoreApplication::sendEvent(form.get(), &key);
    EXPECT_EQ(!encryption.picture->isHidden(), shown);
    EXPECT_EQ(!encryption.caption->isHidden(), shown);
  }
  // Any other key hides the encryption button.
  form->FormKeyPress(QChar(u'a'));
  EXPECT_TRUE(encryption.picture->isHidden());
}

TEST_F(NavigationTest, PressedButtonShowsThePressedSkinOnlyWhileItRuns) {
  StartWindow();
  const SkinPair& getButton = form->ButtonPair(kFuncGetFromDevice);
  QImage duringRun;
  // The zero-delay timer captures the skin while Press's action still runs; afterwards the normal
  // skin must be back.
  QTimer::singleShot(0, form.get(), [&] { duringRun = Shown(getButton.picture); });
  Press(kFuncGetFromDevice);
  EXPECT_EQ(duringRun, Skin("btn_click.jpg"));
  EXPECT_EQ(Shown(getButton.picture), Skin("btn.jpg"));
}

TEST_F(NavigationTest, NewLinkBlinksThreeTimesThenStaysShown) {
  StartWindow();
  QLabel* icon = Child<QLabel>("Image28");
  std::vector<bool> seen;
  struct Watcher : QObject {
    std::vector<bool>* seen;
    // Records every show and hide of the indicator and returns false so the label still gets the
    // events.
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ShowToParent) seen->push_back(true);
      if (e->type() == QEvent::HideToParent) seen->push_back(false);
      return false;
    }
  } watcher;
  watcher.seen = &seen;
  icon->installEventFilter(&watcher);
  ConnectToDisplay();
  // Hidden during the scan, then shown, hidden, shown, hidden, shown. Waits for that pattern
  // (a loaded machine may be slow), then one blink interval more, in which nothing may change.
  const std::vector<bool> blink = {true, false, true, false, true};
  // Only the last five recorded changes must match, so the hides during the scan before them do
  // not matter.
  const auto blinked = [&] {
    return seen.size() >= blink.size() &&
           std::equal(blink.begin(), blink.end(), seen.end() - blink.size());
  };
  // Polls every 20 ms and gives up after 20 seconds, so a slow machine still passes.
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (blinked()) loop.quit();
  });
  poll.start(20);
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  loop.exec();
  poll.stop();
  ASSERT_TRUE(blinked()) << "the indicator did not blink hidden, shown, hidden and stay shown";
  const size_t changes = seen.size();
  // A further 700 ms with no recorded change shows the blinking stopped with the indicator shown.
  QTimer::singleShot(700, &loop, &QEventLoop::quit);
  loop.exec();
  icon->removeEventFilter(&watcher);
  EXPECT_EQ(seen.size(), changes) << "the indicator went on blinking";
  EXPECT_FALSE(icon->isHidden());
}

// The window gets this folder as its program folder, so it finds the writer named
// kLcmWriterProgram and its skins there.
class LcmHandOverTest : public NavigationTest {
 protected:
  // A program folder of its own: res/ copied from the build, and a writer program that
  // records its arguments and working directory.
  void StartWithWriter() {
    namespace fs = std::filesystem;
    // Skins are loaded from the program folder's res directory, so it is copied from the build
    // before the window starts.
    fs::copy(QCoreApplication::applicationDirPath().toStdString() + "/res", folder.File("res"),
             fs::copy_options::recursive);
    const std::string writer =
        folder.Write(kLcmWriterProgram,
                     "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > writer.out.tmp\n"
                     "mv writer.out.tmp writer.out\n");
    fs::permissions(writer, fs::perms::owner_all);
    sim::DisplayState state;
    state.firmwareText = "7QXKRT2(010)";
    StartWindow(state, QString::fromStdString(folder.path()));
    ConnectToDisplay();
  }
  // Same polling as the writer test: up to 250 times 20 ms, then reads whatever exists.
  std::string WaitForWriterOutput() {
    for (int i = 0; i < 250 && !std::filesystem::exists(folder.File("writer.out")); ++i) {
      std::this_thread::sleep_for(20ms);
    }
    return folder.Read("writer.out");
  }
  TempFolder folder;
};

// No answer is queued, so the box is answered Yes: the port closes, the tab returns to
// Configuration, and the writer runs in the program folder.
TEST_F(LcmHandOverTest, YesClosesThePortAndStartsTheWriterWithTheLineSettings) {
  StartWithWriter();
  ChooseTab(form->FirmwareTab());

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]),
            "[Close Serial Port] If you want to update LCM VFD must colse serial port, Close? (4)");
  EXPECT_FALSE(form->Linked());
  EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentWidget(), form->ConfigurationTab());
  const std::string expected = std::filesystem::canonical(folder.path()).string() +
                               "\nPN:7QXKRT2(010)\n" + display->PortName() + "\n9600,N,8,1\n";
  EXPECT_EQ(WaitForWriterOutput(), expected);
}

TEST_F(LcmHandOverTest, NoKeepsTheLinkAndReturnsToConfiguration) {
  StartWithWriter();
  const LinkHandle link = form->dispatcher().Link().Handle();
  // The queued No must keep the same link handle and start no writer; the absence is checked after
  // a fixed 200 ms wait.
  dialogs.answers = {kAnswerNo};
  ChooseTab(form->FirmwareTab());

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(form->dispatcher().Link().Handle(), link);
  EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentWidget(), form->ConfigurationTab());
  std::this_thread::sleep_for(200ms);
  EXPECT_FALSE(std::filesystem::exists(folder.File("writer.out")));
}

TEST_F(LcmHandOverTest, TabChangesMadeByTheProgramNeverAsk) {
  sim::DisplayState state;
  state.firmwareText = "7QXKRT2(010)";
  StartWindow(state);
  // The font tab is chosen before connecting because connecting hides it.
  ChooseTab(form->UserFontTab());
  // The variant rules hide the current font tab while connecting.
  ConnectToDisplay();
  // Selected by the program, not the user, so no box may appear and the link stays.
  form->SelectTab(form->FirmwareTab());  // as the command line's update does

  // The streamed Describe runs only when the expectation fails, that is when a box exists, so
  // front() never reads an empty list.
  EXPECT_TRUE(dialogs.boxes.empty()) << Describe(dialogs.boxes.front());
  EXPECT_TRUE(form->Linked());
  EXPECT_EQ(Child<QTabWidget>("PageControl1")->currentWidget(), form->FirmwareTab());
}

TEST(LcmWriterArgumentsTest, SettingsTextFollowsTheRecordAndSkipsUnknownCodes) {
  struct Case {
    char baud, parity, dataBits;
    const char* settings;
  };
  // Baud codes '1', '3' and '0' give 9600, 38400 and 4800; parity '0', '1', '2' give N, E, O; the
  // unknown baud '9' leaves an empty field but keeps the rest.
  const Case cases[] = {{'1', '0', '8', "9600,N,8,1"},
                        {'3', '2', '7', "38400,O,7,1"},
                        {'0', '1', '8', "4800,E,8,1"},
                        {'9', '0', '8', ",N,8,1"}};
  for (const Case& c : cases) {
    DeviceConfig config{};
    config.baudCode = c.baud;
    config.parityCode = c.parity;
    config.dataBitsCode = c.dataBits;
    // The firmware text with spaces and a semicolon must come back unchanged as a single argument.
    std::strcpy(config.firmwareText, "PN:7QXRT10 A; rm -rf");
    const auto args = LcmWriterArguments(config, "ttyUSB0");
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0], "PN:7QXRT10 A; rm -rf");  // the display's text as it is, one argument
    EXPECT_EQ(args[1], "ttyUSB0");
    EXPECT_EQ(args[2], c.settings);
  }
}

}  // namespace
}  // namespace vfd::test
