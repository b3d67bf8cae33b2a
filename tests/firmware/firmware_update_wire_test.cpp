// SPDX-License-Identifier: GPL-3.0-or-later
// A whole firmware update on the wire: from a display running its application (or waiting in
// its boot loader after a failed update) to the reconnected display with the new firmware
// and its settings.
#include "firmware/firmware_update.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>

#include "device/exchange.h"
#include "device/frame_builder.h"
#include "device/pauses.h"
#include "device/scan.h"
#include "device/settings_exchange.h"
#include "firmware/firmware_image.h"
#include "firmware/pending_settings.h"
#include "platform/posix_link_port.h"
#include "platform/sleeper.h"
#include "recording_notifications.h"
#include "sim/pty_display.h"
#include "tests/support/temp_folder.h"
#include "test_image.h"

namespace vfd {
namespace {

using namespace std::chrono_literals;

class FirmwareUpdateWireTest : public ::testing::Test {
 protected:
  FirmwareUpdateWireTest() {
    setenv("XDG_CACHE_HOME", folder.path().c_str(), 1);
    image[0x1234] = 0x12;
    container = folder.Write("new.ebin", test::AsString(*MakeContainerBytes(image, test::kTestVersion)));
  }
  ~FirmwareUpdateWireTest() override {
    unsetenv("XDG_CACHE_HOME");
  }

  // A display in its application at 19200 (or baudCode) with a message of its own.
  void StartDisplay(sim::Faults faults = {}, char baudCode = sim::kBaud19200) {
    sim::DisplayState state;
    state.settings.baudCode = baudCode;
    state.settings.message = sim::DisplaySettings::FilledMessage('m');
    state.settings.disInfo = 1;
    state.settings.charSet = 3;
    display = std::make_unique<sim::PtyDisplay>(state, sim::PtyDisplayOptions{}, faults);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
  }

  // What dispatcher function 14 does: read the settings, start; then wait for the end and
  // run the end-of-update handling.
  Outcome UpdateAndFinish(std::optional<sim::Faults> faultsAfterTheRead = std::nullopt) {
    notes.Clear();
    EXPECT_EQ(Connect(link, display->PortName(), config), SUCCESS);
    EXPECT_EQ(ReadSettings(link, config), SUCCESS);
    if (faultsAfterTheRead) display->SetFaults(*faultsAfterTheRead);
    const Outcome started = update.Start(container, config, display->PortName());
    EXPECT_EQ(started, SUCCESS) << started;
    if (!started.Ok()) return started;
    EXPECT_TRUE(notes.WaitForEnd(60s));
    DeviceConfig scratch{};
    return update.Finish(display->PortName(), scratch);
  }

  // Bytes the display has received, counted once it has answered an identity query sent
  // after everything before it: the pty keeps the order, so nothing sent earlier is still
  // on its way.
  uint64_t ReceivedAfterFence() {
    std::array<uint8_t, 20> reply{};
    EXPECT_TRUE(Ask(link, BuildFrame(kCmdIdentityQuery), kPauses.identityMs, reply, kAnswerWaitMs).count > 0);
    return display->ReceivedBytes();
  }

  bool FlashHoldsImage() {
    const std::vector<uint8_t> flash = display->Snapshot().flash;
    return std::equal(image.begin() + 0x1000, image.end(), flash.begin() + 0x1000);
  }

  test::TempFolder folder;
  std::vector<uint8_t> image = test::TestImage(0x3000, 0x1100);
  std::string container;
  PosixLinkPort port;
  SystemSleeper sleeper;
  DeviceLink link{port, sleeper};
  SerialPort serial{link};
  test::RecordingNotifications notes;
  FirmwareUpdate update{link, serial, notes};
  DeviceConfig config{};
  std::unique_ptr<sim::PtyDisplay> display;
};

TEST_F(FirmwareUpdateWireTest, ApplicationDisplayEndsWithTheNewFirmwareAndItsSettings) {
  StartDisplay();
  const sim::DisplaySettings before = display->Snapshot().settings;
  const Outcome updated = UpdateAndFinish();
  EXPECT_EQ(updated, SUCCESS) << updated;
  // What was programmed, for an installer to compare with what was meant.
  EXPECT_EQ(updated.detail, "programmed " + std::string(test::kTestVersion) +
                                ": 8192 bytes, 0x1000 to 0x2FFF");
  EXPECT_EQ(notes.Codes(), (std::vector<int>{6, 11, 11, 7, 12, 12, 16}));
  EXPECT_FALSE(notes.FractionsOf(kNotifyDecoding).empty());

  const sim::DisplayState after = display->Snapshot();
  EXPECT_TRUE(FlashHoldsImage());
  EXPECT_EQ(after.flash[0xFFFF], 0x55);
  EXPECT_FALSE(after.bootMode);
  EXPECT_EQ(after.firmwareText, test::kTestVersion);
  EXPECT_EQ(after.settings, before);  // the information screen too, turned off for the update
  EXPECT_FALSE(link.IsOpen());
  EXPECT_FALSE(std::filesystem::exists(folder.File("vfdconfig/BinTemp.bin")));
  // The reconnection finds the new firmware.
  ASSERT_EQ(Connect(link, display->PortName(), config), SUCCESS);
  EXPECT_EQ(link.versionText, "PN:" + std::string(test::kTestVersion));
}

TEST_F(FirmwareUpdateWireTest, FailedUpdateLeavesABootLoaderThatASecondUpdateCompletes) {
  StartDisplay({.boot = {.goAheadStopsAfter = 300}});
  const sim::DisplaySettings before = display->Snapshot().settings;
  const Outcome outcome = UpdateAndFinish();
  EXPECT_EQ(outcome, UPDATE_FAIL);
  EXPECT_TRUE(outcome.detail.starts_with("go-ahead missing at 0x1000")) << outcome;
  const sim::DisplayState failed = display->Snapshot();
  EXPECT_TRUE(failed.bootMode);
  EXPECT_EQ(failed.flash[0xFFFF], 0xFF);
  EXPECT_EQ(failed.settings.message, before.message);  // never overwritten with zeros

  // Second attempt on the display found in its boot loader, whose settings cannot be read:
  // the settings read before the first attempt come back.
  display->SetFaults({});
  EXPECT_EQ(UpdateAndFinish(), SUCCESS);
  const sim::DisplayState after = display->Snapshot();
  EXPECT_TRUE(FlashHoldsImage());
  EXPECT_EQ(after.flash[0xFFFF], 0x55);
  EXPECT_FALSE(after.bootMode);
  EXPECT_EQ(after.settings, before);
  EXPECT_TRUE(update.Restored().outcome.Ok()) << update.Restored().outcome;
  EXPECT_TRUE(ThisUsersPendingSettings()->Records().empty()) << "the record was removed";
}

// An update cut off on one port (the adapter pulled), finished on the port the display came
// back on under another name: the settings kept from the first port go back into it, and the
// caller learns which record that was.
TEST_F(FirmwareUpdateWireTest, SettingsKeptOnOnePortAreRestoredOnAnother) {
  StartDisplay({.boot = {.vanishesAfter = 200}});
  const sim::DisplaySettings before = display->Snapshot().settings;
  const std::string firstPort = display->PortName();
  EXPECT_EQ(UpdateAndFinish(), UPDATE_FAIL);
  EXPECT_FALSE(update.Restored().outcome.Ok()) << "the display is still in its boot loader";

  // Plugged in again: the same display, in its boot loader, on a new pseudo-terminal.
  // (The old one goes after the new one is up, so that the new one gets another number.)
  const sim::DisplayState replugged = display->Snapshot();
  ASSERT_TRUE(replugged.bootMode);
  auto unplugged = std::exchange(display, std::make_unique<sim::PtyDisplay>(replugged));
  std::string error;
  ASSERT_TRUE(display->Start(&error)) << error;
  unplugged.reset();
  ASSERT_NE(display->PortName(), firstPort);

  EXPECT_EQ(UpdateAndFinish(), SUCCESS);
  EXPECT_TRUE(FlashHoldsImage());
  EXPECT_EQ(display->Snapshot().settings, before);
  const SettingsRestore& restored = update.Restored();
  EXPECT_TRUE(restored.outcome.Ok()) << restored.outcome;
  ASSERT_TRUE(restored.record);
  EXPECT_EQ(restored.record->port.name, firstPort);
  EXPECT_NE(restored.record->keptAt, 0);
  EXPECT_EQ(restored.outcome.detail, "restored the settings of " + DescribeKept(*restored.record));
  EXPECT_TRUE(ThisUsersPendingSettings()->Records().empty()) << "the record was removed";
}

// A display found in its boot loader with no settings kept for it: the new firmware goes in,
// but the update does not pass, and says why.
TEST_F(FirmwareUpdateWireTest, AnUpdateWhoseSettingsCannotBeRestoredFails) {
  sim::DisplayState state;
  state.bootMode = true;
  display = std::make_unique<sim::PtyDisplay>(state);
  std::string error;
  ASSERT_TRUE(display->Start(&error)) << error;

  const Outcome finished = UpdateAndFinish();
  EXPECT_EQ(finished, UPDATE_FAIL);
  EXPECT_EQ(finished.detail, update.Restored().outcome.detail) << "the reason reaches the caller";
  EXPECT_TRUE(FlashHoldsImage());
  EXPECT_FALSE(display->Snapshot().bootMode) << "the new firmware runs";
  EXPECT_EQ(update.Restored().outcome, UPDATE_FAIL);
  EXPECT_EQ(update.Restored().outcome.detail,
            "the display's settings from before the update are not known (no settings are kept "
            "from before an update); set them again with /c:FILE");
}

// A file the update cannot program is refused with its reason before the display hears a
// single byte: it is not switched to its boot loader, its information screen stays on, and a
// working copy of an earlier update is removed, never programmed.
TEST_F(FirmwareUpdateWireTest, BadFileEndsTheUpdateBeforeAnythingIsSent) {
  StartDisplay();
  EXPECT_EQ(update.Start(container, config, display->PortName()), NOT_CONNECT);
  ASSERT_EQ(Connect(link, display->PortName(), config), SUCCESS);
  std::filesystem::create_directories(folder.File("vfdconfig"));
  const auto containerOf = [](const std::vector<uint8_t>& plain) {
    return test::AsString(*MakeContainerBytes(plain, test::kTestVersion));
  };
  const std::string good = containerOf(test::TestImage(0x2000, 0x1100));
  struct Case {
    std::string file;
    ResultCode code;
    const char* reason;  // a fragment of it
  };
  const Case cases[] = {
      {folder.Write("other.ebin", "$BINE7QABC-V1.00-OTHER and more"), NOT_EBIN_FILE,
       "is for another display"},
      {folder.File("none.ebin"), FILE_NOT_EXIST, "no such file"},
      {folder.Write("x.txt", "text"), UNKNOW_ERROR, "neither in .bin"},
      {folder.Write("magic.ebin", "#BINE" + good.substr(5)), NOT_EBIN_FILE, "no \"$BINE\" magic"},
      {folder.Write("header.ebin", good.substr(0, 15)), NOT_EBIN_FILE, "truncated: 15 of 22 header bytes"},
      {folder.Write("version.ebin", good.substr(0, 12) + std::string(1, '\0') + good.substr(13)),
       NOT_EBIN_FILE, "version record too short: 7 of 17 characters"},
      {folder.Write("small.ebin", good.substr(0, 100)), NOT_EBIN_FILE, "image below 0x1000 bytes (78)"},
      {folder.Write("large.ebin", containerOf(test::TestImage(0x10001))), NOT_EBIN_FILE,
       "image too large (65537 bytes)"},
      {folder.Write("small.bin", test::AsString(test::TestImage(0xFFF, 0x10))), BIN_FILE_FAIL,
       "image below 0x1000 bytes (4095)"},
  };
  const sim::DisplayState before = display->Snapshot();
  uint64_t received = ReceivedAfterFence();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string stale =
        folder.Write("vfdconfig/BinTemp.bin", test::AsString(test::TestImage(0x2000)));
    const Outcome started = update.Start(c.file, config, display->PortName());
    EXPECT_EQ(started, c.code);
    EXPECT_NE(started.detail.find(c.reason), std::string::npos) << started.detail;
    EXPECT_FALSE(update.Running());
    EXPECT_TRUE(link.Available());  // still connected, still in its application
    const uint64_t now = ReceivedAfterFence();
    EXPECT_EQ(now - received, BuildFrame(kCmdIdentityQuery).size()) << "the fence alone";
    received = now;
    EXPECT_EQ(std::filesystem::exists(stale), c.code == FILE_NOT_EXIST) << "never programmed";
  }
  EXPECT_EQ(display->Snapshot().settings, before.settings);
  EXPECT_FALSE(display->Snapshot().bootMode);
  EXPECT_EQ(display->Snapshot().flash, before.flash);
}

// Each way an update can fail, on the real serial layer against the simulated display: it
// ends with UPDATE_FAIL and a reason that names the step and the place (or, for a display
// that does not come back, what became of its settings); the display is left where the
// reason says.
TEST_F(FirmwareUpdateWireTest, EveryBootLoaderFailureGivesItsOwnReason) {
  constexpr const char* kAgain = "; the display waits in its boot loader: update it again";
  image[0x1234] = 0x12;
  container = folder.Write("new.ebin", test::AsString(*MakeContainerBytes(image, test::kTestVersion)));
  struct Case {
    const char* name;
    sim::Faults faults;
    std::string reason;
    bool inBootLoader;   // where the display is left
    bool faultsLater;    // the faults begin once the settings are read
    bool notBack = false;  // the reason is the settings restore's
  };
  const Case cases[] = {
      {"switch not taken", {.silent = true},
       "the display did not take the switch into its boot loader (no AA to 18 CB 66 72 82); "
       "check the cable, power the display off and on, and update again", false, true},
      {"boot loader silent after the switch", {.boot = {.silent = true}},
       "boot loader silent after the switch (no AA to its sync request); check the cable, power "
       "the display off and on, and update again", false, false},
      {"unexpected flash ID", {.boot = {.wrongFlashId = true}},
       "unexpected flash ID (answered DA B7, expected DA B6): this display's flash cannot take "
       "this program's updates", false, false},
      {"erase refused", {.boot = {.eraseFailsAtPage = 0x2000}},
       std::string("erase refused at page 0x2000 (status 1)") + kAgain, true, false},
      {"go-ahead missing", {.boot = {.goAheadStopsAfter = 600}},
       std::string("go-ahead missing at 0x2000 (no go-ahead after 712 of 4104 bytes)") + kAgain, true, false},
      {"verify mismatch", {.boot = {.corruptReadAt = 0x1234}},
       std::string("verify mismatch at 0x1234: expected 12, read FF") + kAgain, true, false},
      {"marker not written", {.boot = {.markerFails = true}},
       std::string("marker not written at 0xFFFF (read back as FF)") + kAgain, true, false},
      // Programmed, but the application's identity answer is no longer recognised.
      {"display not back", {.noPnPrefix = true}, "", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDisplay(c.faultsLater ? sim::Faults{} : c.faults, sim::kBaud4800);  // found at once
    const sim::DisplaySettings before = display->Snapshot().settings;
    const Outcome failed =
        UpdateAndFinish(c.faultsLater ? std::optional(c.faults) : std::nullopt);
    EXPECT_EQ(failed, UPDATE_FAIL);
    if (c.notBack) {
      EXPECT_TRUE(failed.detail.starts_with(
          "the display did not come back in its application after the update; the settings of"))
          << failed;
      EXPECT_EQ(failed.detail, update.Restored().outcome.detail);
    } else {
      EXPECT_EQ(failed.detail, c.reason);
    }
    const sim::DisplayState after = display->Snapshot();
    EXPECT_EQ(after.bootMode, c.inBootLoader);
    EXPECT_EQ(after.flash[0xFFFF], c.inBootLoader ? 0xFF : 0x55);
    EXPECT_EQ(after.settings.message, before.message);  // never overwritten with zeros
    EXPECT_FALSE(link.IsOpen());
    display->Stop();
  }
}

}  // namespace
}  // namespace vfd
