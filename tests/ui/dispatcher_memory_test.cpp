// SPDX-License-Identifier: GPL-3.0-or-later
// The dispatcher's reconnects with the line memory on: after a settings write and after
// set-default the connect tries first where the display now listens. The settings tried are
// the ones the real serial layer applied to the simulated display's pty, in order.
#include <QComboBox>

#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"
#include "window_fixture.h"

namespace vfd::test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kBootLine = "115200,n,8,1";

class DispatcherMemoryTest : public WindowFixture {
 protected:
  // The memory on, in a state folder of the test's own (read when the window is made).
  TempFolder state;
  ScopedVariable stateHome{"XDG_STATE_HOME", state.path().c_str()};
  ScopedVariable memoryOn{"VFDCONFIG_NO_MEMORY", nullptr};

  // The window made the state folder when it started.
  void Remembered(const std::string& setting) {
    state.Write("vfdconfig/line-settings",
                "port=" + display->PortName() + "\nsetting=" + setting + "\n");
  }
};

TEST_F(DispatcherMemoryTest, ConnectAfterSetToDeviceTriesTheWrittenSettingFirst) {
  StartWindow();  // 9600
  ConnectToDisplay();
  EXPECT_EQ(state.Read("vfdconfig/line-settings"),
            "port=" + display->PortName() + "\nsetting=9600,N,8,1\n");
  QComboBox* baud = Child<QComboBox>("ComboBox1");
  baud->setCurrentIndex(baud->findText(QStringLiteral("38400")));
  emit baud->activated(baud->currentIndex());
  Press(kFuncSetToDevice);
  ASSERT_EQ(display->Snapshot().settings.baudCode, sim::kBaud38400);
  dialogs.Clear();
  linkPort.applied.clear();

  Press(kFuncConnect);  // as the command line's /c does after its write

  ASSERT_TRUE(form->Linked());
  EXPECT_EQ(linkPort.applied, (std::vector<std::string>{kBootLine, "38400,N,8,1"}));
  EXPECT_EQ(state.Read("vfdconfig/line-settings"),
            "port=" + display->PortName() + "\nsetting=38400,N,8,1\n");
}

TEST_F(DispatcherMemoryTest, SetDefaultReconnectsAtTheFactorySettingFirst) {
  sim::DisplayState at38400;
  at38400.settings.baudCode = sim::kBaud38400;
  StartWindow(at38400);
  Remembered("38400,N,8,1");
  ConnectToDisplay();
  // The reset's result box stays up until the display has taken the frame (it judges a frame
  // by the line speed when it reads it, and the reconnect changes it).
  dialogs.onBox = [&](const ShownBox&) {
    if (dialogs.boxes.size() == 2) display->WaitForEffect(sim::Effect::kFactoryReset, 2000ms);
  };
  linkPort.applied.clear();

  Press(kFuncSetDefault);

  ASSERT_TRUE(form->Linked());
  EXPECT_EQ(display->Snapshot().settings.baudCode, sim::kBaud9600);
  EXPECT_EQ(linkPort.applied, (std::vector<std::string>{kBootLine, "9600,N,8,1"}));
}

TEST_F(DispatcherMemoryTest, TheExpectedSettingServesOneConnectOnly) {
  sim::DisplayState at19200;
  at19200.settings.baudCode = sim::kBaud19200;
  StartWindow(at19200);
  Remembered("19200,N,8,1");
  StateOf(form->dispatcher()).expectedSettings = "38400,n,8,1";  // e.g. a write the display missed
  ConnectToDisplay();
  EXPECT_EQ(linkPort.applied, (std::vector<std::string>{kBootLine, "38400,N,8,1", "4800,N,8,1",
                                                        "4800,N,7,1", "4800,E,8,1", "4800,E,7,1",
                                                        "4800,O,8,1", "4800,O,7,1", "9600,N,8,1",
                                                        "9600,N,7,1", "9600,E,8,1", "9600,E,7,1",
                                                        "9600,O,8,1", "9600,O,7,1",
                                                        "19200,N,8,1"}));
  linkPort.applied.clear();
  ConnectToDisplay();
  EXPECT_EQ(linkPort.applied, (std::vector<std::string>{kBootLine, "19200,N,8,1"}));
}

}  // namespace
}  // namespace vfd::test
