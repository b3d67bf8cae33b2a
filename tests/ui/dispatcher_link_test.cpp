// Connect, auto-scan, disconnect and set default through the window, on the real serial
// layer against the simulated display.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

// The plain window fixture is enough, because these tests only press buttons and read widgets.
class DispatcherLinkTest : public WindowFixture {};

// No item, and an item that is current but deselected (Ctrl+click): no port is selected.
TEST_F(DispatcherLinkTest, ConnectWithoutSelectedPortAsksForOneAndStillSetsTheScanEvent) {
  StartWindow();
  QListWidget* ports = Child<QListWidget>("ListBox1");
  // Two ways to leave no port selected: no current item at all, or a current item that is not
  // selected. Both must give the same refusal.
  const std::function<void()> unselect[] = {
      [&] { ports->setCurrentItem(nullptr); },
      [&] {
        SelectDisplayPort();
        ports->currentItem()->setSelected(false);
        // A fatal assertion inside the lambda only returns from the lambda. It checks that a
        // current item still exists, which is what sets this case apart from the first.
        ASSERT_NE(ports->currentItem(), nullptr);
      },
  };
  for (const auto& leaveNoneSelected : unselect) {
    // Clears the boxes before each case, so each case's single-box check sees only its own
    // refusal.
    dialogs.Clear();
    leaveNoneSelected();

    Press(kFuncConnect);

    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(Describe(dialogs.boxes[0]), "[Error] Please select serial port first! (0)");
    EXPECT_FALSE(form->Linked());
  }
}

TEST_F(DispatcherLinkTest, ConnectFindsTheDisplayReadsItsSettingsAndShowsTheLink) {
  sim::DisplayState state;
  // Values other than the defaults, so each combo shows a real reading: character set 2 shows as
  // "2=GERMANY", code page 9 as Windows-1252 with MessageCodePage 1252.
  state.settings.charSet = 2;
  state.settings.codePage = 9;
  state.settings.commandType = '1';
  state.settings.disInfo = 1;
  // Fills the message with spaces and puts HELLO at its start. The edit's text is trimmed before
  // it is compared.
  state.settings.message = sim::DisplaySettings::FilledMessage(' ');
  std::copy_n("HELLO", 5, state.settings.message.begin());
  StartWindow(state);
  SelectDisplayPort();

  Press(kFuncConnect);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  ASSERT_TRUE(form->Linked());
  EXPECT_EQ(form->dispatcher().CurrentPort(), display->PortName());
  // The display records the screen clear on its own, so the test waits up to two seconds for it.
  EXPECT_TRUE(display->WaitForEffect(sim::Effect::kCleared, 2000ms)) << "screen not cleared";

  EXPECT_FALSE(Child<QLabel>("Image28")->isHidden());
  EXPECT_EQ(Child<QLabel>("Label35")->text().toStdString(), "Connect: " + display->PortName());
  EXPECT_EQ(Child<QLabel>("Label36")->text(), QStringLiteral("PN:VFDSIM V1.00"));
  EXPECT_FALSE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_STREQ(form->dispatcher().Config().firmwareText, "PN:VFDSIM V1.00");

  EXPECT_EQ(Child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("9600"));
  EXPECT_EQ(Child<QComboBox>("ComboBox2")->currentText(), QStringLiteral("None"));
  EXPECT_EQ(Child<QComboBox>("ComboBox3")->currentText(), QStringLiteral("8"));
  EXPECT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("2=GERMANY"));
  EXPECT_EQ(Child<QComboBox>("ComboBox5")->currentText(),
            QStringLiteral("9=Windows-1252 (Latin 1)"));
  EXPECT_EQ(Child<QComboBox>("ComboBox6")->currentText(), QStringLiteral("1=ESC/POS"));
  EXPECT_TRUE(Child<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_EQ(Child<QLineEdit>("Edit1")->text().trimmed(), QStringLiteral("HELLO"));
  EXPECT_EQ(Child<QLabel>("Label33")->text(), QStringLiteral("VFDSIM V1.00"));
  EXPECT_EQ(form->dispatcher().Pages().MessageCodePage(), 1252);

  const QString report = Child<QPlainTextEdit>("Memo2")->toPlainText();
  EXPECT_TRUE(report.startsWith(QStringLiteral("Firmware Version :PN:VFDSIM V1.00\n")))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QString::fromStdString("\t Serial Port:" + display->PortName())));
  EXPECT_TRUE(report.contains(QStringLiteral("\t Character (0x20~0x7F):2=GERMANY")));
}

TEST_F(DispatcherLinkTest, EverySettingsReadRefillsTheCommandTypesOfTheDisplaysVariant) {
  sim::DisplayState state;
  // In this variant the display numbers its command sets differently: its '3' is DSP800, which the
  // window's list shows as entry 0. The list is rebuilt for the variant on each settings read.
  state.variant = sim::kVariantTranslated;
  state.settings.commandType = '3';  // DSP800 in the display's own numbering
  StartWindow(state);
  ConnectToDisplay();

  QComboBox* types = Child<QComboBox>("ComboBox6");
  const std::vector<std::string> expected = {"0=DSP800", "1=ESC/POS", "2=POS",   "3=ADM787",
                                             "4=AEDEX",  "5=UTC/P",   "6=UTC/S", "7=CD5220"};
  ASSERT_EQ(types->count(), static_cast<int>(expected.size()));
  for (int i = 0; i < types->count(); ++i) {
    EXPECT_EQ(types->itemText(i).toStdString(), expected[static_cast<size_t>(i)]) << i;
  }
  EXPECT_TRUE(types->currentText().endsWith(QStringLiteral("DSP800")))
      << types->currentText().toStdString();
}

TEST_F(DispatcherLinkTest, ConnectToSilentDisplayShowsNoBoxAndLeavesThePortListFree) {
  StartWindow();
  // A silent display never answers. Connect ends with no box, leaves the port list usable and
  // leaves the status "Device Not Found" on a hidden progress window.
  display->SetFaults({.silent = true});
  SelectDisplayPort();

  Press(kFuncConnect);

  EXPECT_TRUE(dialogs.boxes.empty()) << Describe(dialogs.boxes.front());
  EXPECT_FALSE(form->Linked());
  EXPECT_TRUE(Child<QLabel>("Image28")->isHidden());
  EXPECT_TRUE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_EQ(progress->StatusLabel().text(), QStringLiteral("Device Not Found"));
  EXPECT_FALSE(progress->isVisible());
}

// A stable name is long: the connect tries it as it is, for the probe to say what it finds.
TEST_F(DispatcherLinkTest, LongPortNameIsTriedAsItIs) {
  StartWindow();
  QListWidget* ports = Child<QListWidget>("ListBox1");
  const std::string name = "serial/by-id/usb-display0-0123456789-if00-port0";
  // The long name is added and selected. The checks show that no box complained about its length
  // and that CurrentPort holds the name as given.
  ports->addItem(QString::fromStdString(name));
  ports->setCurrentRow(ports->count() - 1);

  Press(kFuncConnect);

  for (const auto& box : dialogs.boxes) EXPECT_FALSE(box.text.contains(QStringLiteral("longer")));
  EXPECT_FALSE(form->Linked());
  EXPECT_EQ(form->dispatcher().CurrentPort(), name);
}

TEST_F(DispatcherLinkTest, AutoScanFindsTheDisplayAndNamesItsPort) {
  StartWindow();
  // Nothing is selected beforehand. The scan finds the port by itself and then selects it in the
  // list.
  Press(kFuncAutoScan);

  ASSERT_TRUE(form->Linked());
  EXPECT_EQ(form->dispatcher().CurrentPort(), display->PortName());
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  EXPECT_EQ(Child<QListWidget>("ListBox1")->currentItem()->text().toStdString(),
            display->PortName());
}

TEST_F(DispatcherLinkTest, DisconnectClosesTheLinkClearsTheReportAndShowsNothing) {
  StartWindow();
  ConnectToDisplay();

  Press(kFuncDisconnect);

  EXPECT_TRUE(dialogs.boxes.empty());
  EXPECT_FALSE(form->Linked());
  EXPECT_FALSE(form->dispatcher().Link().IsOpen());
  EXPECT_TRUE(Child<QLabel>("Image28")->isHidden());
  EXPECT_TRUE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_TRUE(Child<QPlainTextEdit>("Memo2")->toPlainText().isEmpty());
  // After a disconnect, messageComplete reads 1.
  EXPECT_EQ(form->dispatcher().Config().messageComplete, 1);
}

TEST_F(DispatcherLinkTest, GetFromDeviceWhileNotConnectedShowsEntryFourAndHidesTheIndicator) {
  sim::DisplayState state;
  state.firmwareText = "7QXKRT2(010)";
  StartWindow(state);
  ConnectToDisplay();
  // The link closed underneath the window (the window not told): the indicator still shows.
  form->dispatcher().HandOverLink().Close();
  ASSERT_FALSE(form->Linked());
  ASSERT_FALSE(Child<QLabel>("Image28")->isHidden());
  dialogs.Clear();

  Press(kFuncGetFromDevice);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Error] Please connect with device first. (0)");
  for (const char* part : {"Image28", "Label35", "Label36"}) {
    EXPECT_TRUE(Child<QLabel>(part)->isHidden()) << part;
  }
}

TEST_F(DispatcherLinkTest, SetDefaultConfirmedResetsTheDisplayAndReconnects) {
  sim::DisplayState state;
  state.settings.charSet = 5;
  state.factory.charSet = 0;
  StartWindow(state);
  ConnectToDisplay();
  ASSERT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("5=SWEDEN"));
  // The reset's result box stays up until the display has taken the frame (the simulated
  // display judges a frame by the line speed when it reads it, and the reconnect changes it).
  bool resetSeen = false;
  // Runs as each box appears. The second box is the reset's result, and holding it until the
  // display reports the reset keeps the reconnect from changing the line speed too soon. The first
  // box, the warning, goes through because no answer is queued.
  dialogs.onBox = [&](const ShownBox&) {
    if (dialogs.boxes.size() == 2)
      resetSeen = display->WaitForEffect(sim::Effect::kFactoryReset, 2000ms);
  };

  Press(kFuncSetDefault);

  ASSERT_EQ(dialogs.boxes.size(), 3u);
  EXPECT_EQ(Describe(dialogs.boxes[0]),
            "[Warning] Please make sure, this step will earse your data! (1)");
  EXPECT_EQ(Describe(dialogs.boxes[1]), "[Result] Success (0)");  // the reset
  EXPECT_EQ(Describe(dialogs.boxes[2]), "[Result] Success (0)");  // the reconnect
  EXPECT_TRUE(resetSeen);
  EXPECT_TRUE(form->Linked());
  EXPECT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("0=USA"));
}

TEST_F(DispatcherLinkTest, SetDefaultCancelledSendsNothingAndKeepsTheLink) {
  sim::DisplayState state;
  state.settings.charSet = 5;
  StartWindow(state);
  ConnectToDisplay();
  // The handle is kept so a reconnect would show as a different handle. Cancelling must leave the
  // link and the stored character set untouched.
  const LinkHandle before = form->dispatcher().Link().Handle();
  dialogs.answers = {kAnswerCancel};

  Press(kFuncSetDefault);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(form->dispatcher().Link().Handle(), before);
  EXPECT_EQ(display->Snapshot().settings.charSet, 5);
}

TEST_F(DispatcherLinkTest, BusyHoldsOffASecondButtonWhileOneRuns) {
  StartWindow();
  SelectDisplayPort();
  // Pressed while Connect processes window events in the middle of its scan.
  QTimer::singleShot(0, form.get(), [this] { Press(kFuncDemo); });

  Press(kFuncConnect);

  ASSERT_EQ(dialogs.boxes.size(), 1u) << Describe(dialogs.boxes.back());
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  EXPECT_EQ(display->Snapshot().demoRuns, 0u);
  EXPECT_FALSE(form->dispatcher().Busy());
}

// While a function runs (here: its box is up), the other buttons do nothing and Exit asks
// first; once it ended the buttons work again.
TEST_F(DispatcherLinkTest, WhileBusyButtonsDoNothingAndExitAsksFirst) {
  StartWindow();
  bool pressedWhileBusy = false;
  // The flag stops re-entry. Exit's own question is also a box and runs this handler again.
  dialogs.onBox = [&](const ShownBox&) {
    if (pressedWhileBusy) return;
    pressedWhileBusy = true;
    Press(kFuncDisconnect);
    Press(kFuncGetFromDevice);
    dialogs.answers = {kAnswerCancel};  // Exit's question, asked while the first box is up
    // The cancel answer keeps the window open. The disconnect and Get pressed just before show no
    // boxes of their own, because the dispatcher is busy.
    form->MenuControl(kMenuExit);
  };

  Press(kFuncDemo);  // "connect first": its box is up while the rest is tried

  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Error] Please connect with device first. (0)");
  EXPECT_EQ(Describe(dialogs.boxes[1]),
            "[Confirm] Application still on process, are you sure to leave? (1)");
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->dispatcher().Busy());

  // Removes the handler so the later box does not press anything again.
  dialogs.onBox = nullptr;
  dialogs.Clear();
  Press(kFuncGetFromDevice);
  ASSERT_EQ(dialogs.boxes.size(), 1u) << "free again once the function ended";
}

// Without a file the update is refused after its confirmation; the buttons work again.
TEST_F(DispatcherLinkTest, UpdateThatStartsNothingLeavesTheButtonsFree) {
  StartWindow();
  // The confirmation goes through with no answer queued, and the refusal for having no file
  // follows. Get then shows a third box, which proves Busy was released.
  Press(kFuncUpdate);
  EXPECT_FALSE(form->dispatcher().Busy());
  Press(kFuncGetFromDevice);
  ASSERT_EQ(dialogs.boxes.size(), 3u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Are you sure to update firmware?"));
  EXPECT_EQ(Describe(dialogs.boxes[1]),
            "[Error] File not exist, Please check the file is exist!\nno firmware file chosen (0)");
  EXPECT_EQ(Describe(dialogs.boxes[2]), "[Error] Please connect with device first. (0)");
}

}  // namespace
}  // namespace vfd::test
