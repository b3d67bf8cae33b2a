// SPDX-License-Identifier: GPL-3.0-or-later
// One firmware update, from the Update command to the reconnected display.
//
// Start (the window's thread): read and check the file once and make the working copy
// BinTemp.bin in the user's work folder from it (a failure ends the update here, before
// anything reaches the display), turn the display's information screen off, switch an
// application display into its boot loader, open the programming port at the boot loader's
// line setting and start the programming thread.
//
// Finish (the window's thread, once notification 16 has arrived): write the user-mode marker
// after a good run, send the finalize request in any case, give the port back, reconnect,
// restore the settings read before the update (only settings really read from an application:
// a display found in its boot loader answered none; those kept by the earlier update that
// did not complete are restored then, settings_restore.h), delete the working copy and close
// the link again. The caller then reports the failure or connects (dispatcher function 1).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/outcome.h"
#include "device/serial_port.h"
#include "firmware/embed_flash.h"
#include "firmware/firmware_files.h"
#include "firmware/pending_settings.h"
#include "firmware/program_flash_thread.h"
#include "firmware/settings_restore.h"

namespace vfd {

// The record holds settings read from a display (valid line codes), not zeros.
bool SettingsWereRead(const DeviceConfig& config);

class FirmwareUpdate {
 public:
  // notify receives 15 (decoding, on the window's thread) and the thread's notifications.
  FirmwareUpdate(DeviceLink& link, SerialPort& port, WorkerNotifications& notify);
  ~FirmwareUpdate();
  FirmwareUpdate(const FirmwareUpdate&) = delete;
  FirmwareUpdate& operator=(const FirmwareUpdate&) = delete;

  // SUCCESS when the programming thread runs. Else, with the reason and nothing sent to the
  // display: FILE_NOT_EXIST, NOT_CONNECT, the file check's code (ReadUpdateImage:
  // NOT_EBIN_FILE, BIN_FILE_FAIL, UNKNOW_ERROR) or FILE_WRITE_ERROR (no work folder, working
  // copy not written).
  Outcome Start(const std::string& fileName, const DeviceConfig& saved,
                const std::string& portName);
  bool Running() const { return thread_ != nullptr; }

  // The end-of-update handling. SUCCESS when the display runs the new firmware with its
  // settings back; the detail then says what was programmed (ProgrammedText). UPDATE_FAIL
  // with the step and the place when programming, the marker or the finalize request
  // failed, or with Restored()'s reason when the settings did not go back. currentPort is
  // where to reconnect; scratch receives what Connect reads.
  Outcome Finish(const std::string& currentPort, DeviceConfig& scratch);

  // After Finish: which settings went back into the display, or why none did.
  const SettingsRestore& Restored() const { return restored_; }

 private:
  Outcome EndOfProgramming();

  DeviceLink& link_;
  SerialPort& port_;
  WorkerNotifications& notify_;
  std::unique_ptr<TEmbedFlash> flash_;
  std::unique_ptr<TProgramFlashThread> thread_;
  std::string workingCopy_;
  std::optional<PendingSettings> kept_;  // the user's records; none without a work folder
  std::optional<KeptSettings> own_;      // the settings read before this update
  SettingsRestore restored_;
  std::string programmed_;  // ProgrammedText of the image being programmed
  Outcome switched_;        // EnterISP's, when the display was switched into its boot loader
};

}  // namespace vfd
