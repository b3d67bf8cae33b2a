// Connect, auto-scan, disconnect and set default through the window, on the real serial
// layer against the simulated display.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

#include "device/command_types.h"
#include "device/variant.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

class DispatcherLinkTest : public WindowFixture {};

TEST_F(DispatcherLinkTest, ConnectWithoutSelectedPortAsksForOneAndStillSetsTheScanEvent) {
  StartWindow();
  Child<QListWidget>("ListBox1")->setCurrentItem(nullptr);

  Press(kFuncConnect);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Error] Please select serial port first! (0)");
  EXPECT_TRUE(form->scanEvent.IsSet());
  EXPECT_EQ(form->activeLink, kInvalidLink);
}

TEST_F(DispatcherLinkTest, ConnectFindsTheDisplayReadsItsSettingsAndShowsTheLink) {
  sim::DisplayState state;
  state.settings.charSet = 2;
  state.settings.codePage = 9;
  state.settings.commandType = '1';
  state.settings.disInfo = 1;
  state.settings.message = sim::DisplaySettings::FilledMessage(' ');
  std::copy_n("HELLO", 5, state.settings.message.begin());
  StartWindow(state);
  SelectDisplayPort();

  Press(kFuncConnect);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Result] Success (0)");
  ASSERT_NE(form->activeLink, kInvalidLink);
  EXPECT_TRUE(form->scanEvent.IsSet());
  EXPECT_EQ(form->currentPort, display->PortName());
  EXPECT_TRUE(display->WaitForEffect(sim::Effect::kCleared, 2000ms)) << "screen not cleared";

  EXPECT_FALSE(Child<QLabel>("Image28")->isHidden());
  EXPECT_EQ(Child<QLabel>("Label35")->text().toStdString(), "Connect: " + display->PortName());
  EXPECT_EQ(Child<QLabel>("Label36")->text(), QStringLiteral("PN:VFDSIM V1.00"));
  EXPECT_FALSE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_STREQ(form->deviceConfig.firmwareText, "PN:VFDSIM V1.00");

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
  EXPECT_EQ(form->messageCodePage, 1252);

  const QString report = Child<QPlainTextEdit>("Memo2")->toPlainText();
  EXPECT_TRUE(report.startsWith(QStringLiteral("Firmware Version :PN:VFDSIM V1.00\n")))
      << report.toStdString();
  EXPECT_TRUE(report.contains(QString::fromStdString("\t Serial Port:" + display->PortName())));
  EXPECT_TRUE(report.contains(QStringLiteral("\t Character (0x20~0x7F):2=GERMANY")));
}

TEST_F(DispatcherLinkTest, EverySettingsReadRefillsTheCommandTypesOfTheDisplaysVariant) {
  sim::DisplayState state;
  state.variant = sim::kVariantTranslated;
  state.settings.commandType = '3';  // DSP800 in the display's own numbering
  StartWindow(state);
  ConnectToDisplay();

  QComboBox* types = Child<QComboBox>("ComboBox6");
  const auto expected = CommandTypeEntries(kVariant1);
  ASSERT_EQ(types->count(), static_cast<int>(expected.size()));
  for (int i = 0; i < types->count(); ++i) {
    EXPECT_EQ(types->itemText(i).toStdString(), expected[i]) << i;
  }
  EXPECT_TRUE(types->currentText().endsWith(QStringLiteral("DSP800")))
      << types->currentText().toStdString();
}

TEST_F(DispatcherLinkTest, ConnectToSilentDisplayShowsNoBoxAndLeavesThePortListFree) {
  StartWindow();
  display->SetFaults({.silent = true});
  SelectDisplayPort();

  Press(kFuncConnect);

  EXPECT_TRUE(dialogs.boxes.empty()) << Describe(dialogs.boxes.front());
  EXPECT_EQ(form->activeLink, kInvalidLink);
  EXPECT_TRUE(Child<QLabel>("Image28")->isHidden());
  EXPECT_TRUE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_TRUE(form->scanEvent.IsSet());
  EXPECT_EQ(progress->StatusLabel().text(), QStringLiteral("Device Not Found"));
  EXPECT_FALSE(progress->isVisible());
}

TEST_F(DispatcherLinkTest, PortNameLongerThanFifteenCharactersIsRefusedWithAReason) {
  StartWindow();
  QListWidget* ports = Child<QListWidget>("ListBox1");
  ports->addItem(QStringLiteral("serial/by-id/usb-display0"));
  ports->setCurrentRow(ports->count() - 1);

  Press(kFuncConnect);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("serial/by-id/usb-display0")));
  EXPECT_TRUE(dialogs.boxes[0].text.contains(QStringLiteral("longer than 15 characters")));
  EXPECT_EQ(form->activeLink, kInvalidLink);
  EXPECT_EQ(form->currentPort, "COM1");
  EXPECT_TRUE(form->scanEvent.IsSet());
}

TEST_F(DispatcherLinkTest, AutoScanFindsTheDisplayAndNamesItsPort) {
  StartWindow();
  Press(kFuncAutoScan);

  ASSERT_NE(form->activeLink, kInvalidLink);
  EXPECT_EQ(form->currentPort, display->PortName());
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
  EXPECT_EQ(form->activeLink, kInvalidLink);
  EXPECT_EQ(form->deviceLink.linkHandle, kInvalidLink);
  EXPECT_TRUE(Child<QLabel>("Image28")->isHidden());
  EXPECT_TRUE(Child<QListWidget>("ListBox1")->isEnabled());
  EXPECT_TRUE(Child<QPlainTextEdit>("Memo2")->toPlainText().isEmpty());
  EXPECT_EQ(form->deviceConfig.messageComplete, 1);
}

TEST_F(DispatcherLinkTest, GetFromDeviceWhileNotConnectedShowsEntryFourAndHidesTheIndicator) {
  sim::DisplayState state;
  state.firmwareText = "7QXKRT2(010)";
  StartWindow(state);
  ConnectToDisplay();
  // The LCM hand-over closes the link and leaves the indicator showing.
  ChooseTab(form->FirmwareTab());
  ASSERT_EQ(form->activeLink, kInvalidLink);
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
  EXPECT_NE(form->activeLink, kInvalidLink);
  EXPECT_TRUE(form->scanEvent.IsSet());
  EXPECT_EQ(Child<QComboBox>("ComboBox4")->currentText(), QStringLiteral("0=USA"));
}

TEST_F(DispatcherLinkTest, SetDefaultCancelledSendsNothingAndKeepsTheLink) {
  sim::DisplayState state;
  state.settings.charSet = 5;
  StartWindow(state);
  ConnectToDisplay();
  const LinkHandle before = form->activeLink;
  dialogs.answers = {kAnswerCancel};

  Press(kFuncSetDefault);

  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(form->activeLink, before);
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
  EXPECT_FALSE(form->busy);
}

TEST_F(DispatcherLinkTest, WhileBusyButtonsDoNothingAndExitAsksFirst) {
  StartWindow();
  form->busy = true;  // as while an update runs

  Press(kFuncGetFromDevice);
  EXPECT_TRUE(dialogs.boxes.empty());

  dialogs.answers = {kAnswerCancel};
  form->MenuControl(kMenuExit);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]),
            "[Confirm] Application still on process, are you sure to leave? (1)");
  EXPECT_TRUE(form->isVisible());
}

TEST_F(DispatcherLinkTest, UpdateThatStartsNothingLeavesTheButtonsFree) {
  StartWindow();
  Press(kFuncUpdate);
  EXPECT_FALSE(form->busy);
  Press(kFuncGetFromDevice);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Describe(dialogs.boxes[0]), "[Error] Please connect with device first. (0)");
}

}  // namespace
}  // namespace vfd::test
