// SPDX-License-Identifier: GPL-3.0-or-later
// The programming thread against the simulated display's boot loader on a pseudo-terminal:
// the real serial layer, the real pacing, the display's flash afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "device/serial_port.h"
#include "firmware/embed_flash.h"
#include "firmware/program_flash_thread.h"
#include "firmware/update_notify.h"
#include "platform/debug_trace.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "recording_notifications.h"
#include "sim/pty_display.h"
#include "tests/support/temp_folder.h"
#include "test_image.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

using test::RecordingNotifications;

class ProgrammingWireTest : public ::testing::Test {
 protected:
  // A display waiting in its boot loader, its flash as it left the factory.
  void StartDisplay(sim::Faults faults = {}) {
    sim::DisplayState state;
    state.bootMode = true;
    state.flash[0x5000] = 0x00;  // something that an erase of its page must wipe
    display = std::make_unique<sim::PtyDisplay>(state, sim::PtyDisplayOptions{}, faults);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
    serial.SetPortName(display->PortName());
    ASSERT_TRUE(serial.Open());
  }

  // The thread on `image` as the working copy, then what the end of an update sends: the
  // marker after a good run, the finalize request always.
  void Update(const std::vector<uint8_t>& image) {
    const std::string workingCopy = folder.Write("BinTemp.bin", test::AsString(image));
    {
      TProgramFlashThread thread(flash, workingCopy, notes, link, link.Lend());
      ASSERT_TRUE(notes.WaitForEnd(60s));
      EXPECT_TRUE(thread.Ended());
      thread.Wait();
      result = thread.Result();
    }
    if (flash.errorCode == kFlashOk) {
      EXPECT_TRUE(flash.ActivateUserMode());
    }
    EXPECT_TRUE(flash.FinalizeISP());
    ASSERT_TRUE(display->WaitForEffect(sim::Effect::kRestarted, 2000ms));
    serial.Close();
  }

  // The flash holds the image from 0x1000 to its end.
  ::testing::AssertionResult FlashHolds(const std::vector<uint8_t>& image) {
    const std::vector<uint8_t> flashNow = display->Snapshot().flash;
    for (size_t a = 0x1000; a < image.size(); ++a) {
      if (flashNow[a] != image[a]) {
        return ::testing::AssertionFailure() << "flash differs at 0x" << std::hex << a;
      }
    }
    return ::testing::AssertionSuccess();
  }
  uint8_t Marker() { return display->Snapshot().flash[0xFFFF]; }

  test::TempFolder folder;
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  SerialPort serial{link};
  TEmbedFlash flash{serial, sleeper};
  RecordingNotifications notes;
  std::unique_ptr<sim::PtyDisplay> display;
  Outcome result;  // the body's, of the last Update
};

TEST_F(ProgrammingWireTest, SizesFromOnePageToTheWholeFlash) {
  struct Case {
    size_t size;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {0x1000, {6, 7, 16}},  // only the top page erased, activation follows
      {0x1800, {6, 11, 7, 12, 16}},
      {0x3000, {6, 11, 11, 7, 12, 12, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    notes.Clear();
    StartDisplay();
    std::vector<uint8_t> image = test::TestImage(c.size, 0x1100);
    Update(image);
    EXPECT_EQ(flash.errorCode, kFlashOk);
    EXPECT_EQ(result, SUCCESS) << result;
    EXPECT_EQ(notes.Codes(), c.codes);
    EXPECT_TRUE(FlashHolds(image));
    EXPECT_EQ(Marker(), 0x55);
    EXPECT_EQ(display->Snapshot().flash[0x5000], c.size > 0x5000 ? image[0x5000] : 0x00);
    EXPECT_FALSE(display->Snapshot().bootMode);
    if (c.size > 0x1100) {
      EXPECT_EQ(display->Snapshot().firmwareText, test::kTestVersion);
    }
    display->Stop();
  }
  // 0x3000: after the first request half is programmed (the bar's 251 of 503 pixels, "50%");
  // each chunk is verified with the share verified before it.
  EXPECT_THAT(notes.FractionsOf(kNotifyProgrammed), ::testing::ElementsAre(0.5f, 1.0f));
  EXPECT_THAT(notes.FractionsOf(kNotifyVerified), ::testing::ElementsAre(0.0f, 0.5f));
}

TEST_F(ProgrammingWireTest, WholeFlashIsProgrammedWithoutASecondErase) {
  StartDisplay();
  std::vector<uint8_t> image = test::TestImage(0x10000, 0x8000);
  image[0xFFFF] = 0xFF;  // an image ends erased where the marker goes
  TraceCapture trace;
  Update(image);
  EXPECT_EQ(flash.errorCode, kFlashOk);
  EXPECT_EQ(result, SUCCESS) << result;
  EXPECT_TRUE(FlashHolds({image.begin(), image.end() - 1}));
  EXPECT_EQ(Marker(), 0x55);
  size_t erases = 0;
  for (const std::string& line : trace.Lines()) erases += line.starts_with("erase page adr");
  EXPECT_EQ(erases, 15u);  // FFFF first, then 1000 to E000
}

TEST_F(ProgrammingWireTest, FailuresLeaveTheDisplayInItsBootLoaderWithoutMarker) {
  struct Case {
    const char* name;
    sim::Faults faults;
    size_t size;
    uint8_t errorCode;
    uint32_t failAddress;
    const char* reason;  // the whole detail of the UPDATE_FAIL
    bool erased;         // the marker went with the top page
  };
  constexpr const char* kAgain = "; the display waits in its boot loader: update it again";
  const Case cases[] = {
      {"silent boot loader", {.boot = {.silent = true}}, 0x3000, kFlashPrepareFailed, 0,
       "boot loader silent (sync request: no answer); check the cable, power "
       "the display off and on, and update again", false},
      {"wrong flash ID", {.boot = {.wrongFlashId = true}}, 0x3000, kFlashIdFailed, 0,
       "unexpected flash ID (answered DA B7, expected DA B6): this display's flash cannot take "
       "this program's updates", false},
      {"too large", {}, 0x10001, kFlashFileTooLarge, 0,
       "the working copy is larger than the flash (65537 bytes)", false},
      {"too small", {}, 0xFFF, kFlashFileTooSmall, 0, "the working copy ends below 0x1000 (4095 bytes)",
       false},
      {"erase fails", {.boot = {.eraseFailsAtPage = 0x3000}}, 0x5000, kFlashEraseFailed, 0x3000,
       "erase refused at page 0x3000 (status 1)", true},
      {"corrupt byte", {.boot = {.corruptReadAt = 0x1234}}, 0x3000, kFlashVerifyFailed, 0x1234,
       "verify mismatch at 0x1234: expected 12, read FF", true},
      {"go-ahead stops", {.boot = {.goAheadStopsAfter = 600}}, 0x3000, kFlashProgramFailed, 0x2000,
       "go-ahead missing at 0x2000 (no go-ahead after 712 of 4104 bytes)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notes.Clear();
    StartDisplay(c.faults);
    std::vector<uint8_t> image = test::TestImage(c.size, 0x1100);
    if (c.size > 0x1234) image[0x1234] = 0x12;
    Update(image);
    EXPECT_EQ(flash.errorCode, c.errorCode);
    EXPECT_EQ(flash.failAddress, c.failAddress);
    EXPECT_EQ(result, UPDATE_FAIL);
    EXPECT_EQ(result.detail, c.erased ? c.reason + std::string(kAgain) : c.reason);
    EXPECT_EQ(notes.Codes().back(), kNotifyUpdateEnd);
    EXPECT_EQ(Marker(), c.erased ? 0xFF : 0x55);
    // Without the marker the display stays in its boot loader, where a second update can
    // start; refused before the erase, it runs its old application.
    EXPECT_EQ(display->Snapshot().bootMode, c.erased);
    display->Stop();
  }
}

TEST_F(ProgrammingWireTest, StopRequestEndsAtTheNextStopCheck) {
  StartDisplay();
  const std::string workingCopy = folder.Write("BinTemp.bin", test::AsString(test::TestImage(0x8000)));
  {
    TProgramFlashThread thread(flash, workingCopy, notes, link, link.Lend());
    thread.Terminate();
    ASSERT_TRUE(notes.WaitForEnd(10s));
    thread.Wait();
    EXPECT_EQ(thread.Result(), UPDATE_FAIL);
    EXPECT_TRUE(thread.Result().detail.starts_with("stopped before the end")) << thread.Result();
  }
  EXPECT_EQ(flash.errorCode, kFlashStopped);
}

}  // namespace
}  // namespace vfd
