// SPDX-License-Identifier: GPL-3.0-or-later
// The "Firmware Update" page: Open File, Update with its confirmation, the progress display
// drawn from the update's notifications, and a whole update against the simulated display.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "firmware/firmware_image.h"
#include "firmware/update_notify.h"
#include "tests/firmware/test_image.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/window_fixture.h"
#include "control/dispatcher_families.h"

namespace vfd::test {
namespace {

class FirmwarePageTest : public WindowFixture {
 protected:
  // This moves the cache into the test's own folder instead of the build's.
  // WindowFixture::TearDown runs before the variable is unset, so the window is stopped while the
  // variable still points there.
  void SetUp() override { setenv("XDG_CACHE_HOME", folder.path().c_str(), 1); }
  void TearDown() override {
    WindowFixture::TearDown();
    unsetenv("XDG_CACHE_HOME");
  }

  std::string Container() {
    std::vector<uint8_t> image = TestImage(0x2000, 0x1100);
    // The container is written into the test's folder and its path is returned. It carries
    // kTestVersion, which the page and the reconnected display later show.
    return folder.Write("new.ebin", AsString(*MakeContainerBytes(image, kTestVersion)));
  }
  // This samples row 15 of the bar label's pixmap; x is in pixels from the bar's left edge.
  QRgb BarPixel(int x) { return Child<QLabel>("Image29")->pixmap().toImage().pixel(x, 15); }

  TempFolder folder;
};

TEST_F(FirmwarePageTest, ProgressDisplayFollowsTheNotifications) {
  StartWindow();
  Dispatcher& d = form->dispatcher();
  FirmwareNotify(d, kNotifyProgramStart, 0.0f);
  EXPECT_EQ(Child<QLabel>("Label2")->text(), QStringLiteral("Program Flash"));
  // Half progress shows "50%" and lights the bar up to x 250, with 251 still white. Full progress
  // (below) reaches x 502.
  FirmwareNotify(d, kNotifyProgrammed, 0.5f);  // half of a 0x3000 image programmed
  EXPECT_EQ(Child<QLabel>("Label37")->text(), QStringLiteral("50%"));
  EXPECT_EQ(BarPixel(250), qRgb(0x32, 0xFF, 0x32));
  EXPECT_EQ(BarPixel(251), qRgb(0xFF, 0xFF, 0xFF));
  // Starting verification resets the bar to white and clears the percentage.
  FirmwareNotify(d, kNotifyVerifyStart, 0.0f);
  EXPECT_EQ(BarPixel(0), qRgb(0xFF, 0xFF, 0xFF));
  EXPECT_TRUE(Child<QLabel>("Label37")->text().isEmpty());
  FirmwareNotify(d, kNotifyVerified, 1.0f);
  EXPECT_EQ(Child<QLabel>("Label2")->text(), QStringLiteral("Verifying"));
  EXPECT_EQ(BarPixel(502), qRgb(0x32, 0xFF, 0x32));
}

TEST_F(FirmwarePageTest, OpenFileTakesOnlyAContainer) {
  StartWindow();
  const std::string container = Container();
  // The dialog answers in order: first a plain image, which is refused with a box naming the file,
  // then the container.
  dialogs.files = {QString::fromStdString(folder.Write("image.bin", AsString(TestImage(0x2000)))),
                   QString::fromStdString(container)};
  Press(kFuncOpenBin);
  ASSERT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(dialogs.boxes[0].text.toStdString(),
            "Please select EBIN file!\n" + folder.File("image.bin") + ": not a .ebin container");
  EXPECT_TRUE(Child<QLineEdit>("Edit2")->text().isEmpty());
  Press(kFuncOpenBin);
  // Still one box: the container is taken silently, and its path and version fill the page.
  EXPECT_EQ(dialogs.boxes.size(), 1u);
  EXPECT_EQ(Child<QLineEdit>("Edit2")->text().toStdString(), container);
  EXPECT_EQ(Child<QLabel>("Label34")->text().toStdString(), kTestVersion);
  EXPECT_EQ(dialogs.fileAsks.back().filter, QStringLiteral("ebin file|*.ebin"));
}

TEST_F(FirmwarePageTest, UpdateAnsweredCancelSendsNothingAndFreesTheButtons) {
  StartWindow();
  ConnectToDisplay();
  dialogs.files = {QString::fromStdString(Container())};
  Press(kFuncOpenBin);
  // The confirmation is answered Cancel, so the display never enters boot mode and the link stays
  // up.
  dialogs.answers = {kAnswerCancel};
  Press(kFuncUpdate);
  EXPECT_FALSE(form->dispatcher().Busy());
  EXPECT_FALSE(form->dispatcher().UpdateRunning());
  EXPECT_FALSE(display->Snapshot().bootMode);
  EXPECT_TRUE(form->Linked());
}

TEST_F(FirmwarePageTest, UpdateRunsToTheReconnectedDisplay) {
  StartWindow();
  ConnectToDisplay();
  dialogs.files = {QString::fromStdString(Container())};
  Press(kFuncOpenBin);
  Press(kFuncUpdate);
  // Press returns while the update still runs on its own thread, so the dispatcher reports busy.
  EXPECT_TRUE(form->dispatcher().Busy());  // until the end of the update
  Dispatcher& d = form->dispatcher();
  // The programming thread's notifications wake the window; each one is an event here.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (d.UpdateRunning() && std::chrono::steady_clock::now() < limit)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  ASSERT_FALSE(d.UpdateRunning());
  EXPECT_FALSE(d.Busy());
  EXPECT_TRUE(form->Linked());
  // After the reconnect the display reports the container's version, so the new firmware is
  // running.
  EXPECT_EQ(d.Link().versionText, "PN:" + std::string(kTestVersion));
  // The two boxes are the confirmation before the update and the success report after it.
  ASSERT_EQ(dialogs.boxes.size(), 2u);
  EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Are you sure to update firmware?"));
  EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Success"));
  EXPECT_EQ(display->Snapshot().flash[0xFFFF], 0x55);
}

}  // namespace
}  // namespace vfd::test
