// A whole firmware update on the wire: from a display running its application (or waiting in
// its boot loader after a failed update) to the reconnected display with the new firmware
// and its settings.
#include "firmware/firmware_update.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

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

  // A display in its application at 19200 with a message of its own.
  void StartDisplay(sim::Faults faults = {}) {
    sim::DisplayState state;
    state.settings.baudCode = sim::kBaud19200;
    state.settings.message = sim::DisplaySettings::FilledMessage('m');
    state.settings.disInfo = 1;
    state.settings.charSet = 3;
    display = std::make_unique<sim::PtyDisplay>(state, sim::PtyDisplayOptions{}, faults);
    std::string error;
    ASSERT_TRUE(display->Start(&error)) << error;
  }

  // What dispatcher function 14 does: read the settings, start; then wait for the end and
  // run the end-of-update handling.
  uint8_t UpdateAndFinish() {
    notes.Clear();
    EXPECT_EQ(Connect(link, display->PortName(), config), SUCCESS);
    ReadSettings(link, config);
    std::string why;
    const ResultCode started = update.Start(container, config, display->PortName(), &why);
    EXPECT_EQ(started, SUCCESS) << why;
    if (started != SUCCESS) return 0xFF;
    EXPECT_TRUE(notes.WaitForEnd(60s));
    DeviceConfig scratch{};
    return update.Finish(display->PortName(), scratch);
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
  EXPECT_EQ(UpdateAndFinish(), kFlashOk);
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
  EXPECT_EQ(UpdateAndFinish(), kFlashProgramFailed);
  const sim::DisplayState failed = display->Snapshot();
  EXPECT_TRUE(failed.bootMode);
  EXPECT_EQ(failed.flash[0xFFFF], 0xFF);
  EXPECT_EQ(failed.settings.message, before.message);  // never overwritten with zeros

  // Second attempt on the display found in its boot loader, whose settings cannot be read:
  // the settings read before the first attempt come back.
  display->SetFaults({});
  EXPECT_EQ(UpdateAndFinish(), kFlashOk);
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
  EXPECT_NE(UpdateAndFinish(), kFlashOk);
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

  EXPECT_EQ(UpdateAndFinish(), kFlashOk);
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

  EXPECT_EQ(UpdateAndFinish(), kFlashSettingsNotRestored);
  EXPECT_TRUE(FlashHoldsImage());
  EXPECT_FALSE(display->Snapshot().bootMode) << "the new firmware runs";
  EXPECT_EQ(update.Restored().outcome, UPDATE_FAIL);
  EXPECT_EQ(update.Restored().outcome.detail,
            "the display's settings from before the update are not known (no settings are kept "
            "from before an update); set them again with /c:FILE");
}

TEST_F(FirmwareUpdateWireTest, BadFileEndsTheUpdateBeforeAnythingIsSent) {
  StartDisplay();
  EXPECT_EQ(update.Start(container, config, display->PortName()), NOT_CONNECT);
  ASSERT_EQ(Connect(link, display->PortName(), config), SUCCESS);
  std::filesystem::create_directories(folder.File("vfdconfig"));
  const std::string stale = folder.Write("vfdconfig/BinTemp.bin", test::AsString(test::TestImage(0x2000)));
  const std::string bad = folder.Write("other.ebin", "$BINE7QABC-V1.00-OTHER and more");
  const sim::DisplayState before = display->Snapshot();
  struct Case {
    std::string file;
    ResultCode code;
  };
  for (const Case& c : {Case{bad, NOT_EBIN_FILE}, Case{folder.File("none.ebin"), FILE_NOT_EXIST},
                        Case{folder.Write("x.txt", "text"), UNKNOW_ERROR}}) {
    EXPECT_EQ(update.Start(c.file, config, display->PortName()), c.code) << c.file;
    EXPECT_FALSE(update.Running());
  }
  EXPECT_TRUE(link.Available());  // still connected, still in its application
  EXPECT_EQ(display->Snapshot().settings, before.settings);
  EXPECT_FALSE(display->Snapshot().bootMode);
  EXPECT_EQ(display->Snapshot().flash, before.flash);
}

}  // namespace
}  // namespace vfd
