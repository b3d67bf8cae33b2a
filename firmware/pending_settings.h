// SPDX-License-Identifier: GPL-3.0-or-later
// The settings read before an update, kept in the user's work folder until they are back in
// the display. An update that does not complete leaves the display in its boot loader, where
// its settings cannot be read; the update that completes it, in this run of the program or a
// later one, restores the settings kept here instead of nothing.
//
// A USB adapter plugged in again may come back under another name (ttyUSB0 as ttyUSB1), so
// each record names its port by its stable identity (the by-id link, the sysfs device) beside
// its name. Several records may be kept, one per port (several displays, each with an update
// that did not complete).
//
// The file, replaced whole (written to a temporary name and renamed into place):
//   vfdconfig pending settings 2
//   port=ttyUSB0
//   by-id=/dev/serial/by-id/usb-...-if00-port0     (empty when the port has none)
//   device=/sys/devices/.../1-2:1.0                 (empty when the port has none)
//   kept=1797152400                                 (seconds since 1970, UTC)
//   settings=<the 99-byte record in hexadecimal>
// and the same five lines for each further record. A file of the earlier form (the port
// name, a line feed, the 99 bytes of the record) is read as one record kept at an unknown time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/device_config.h"
#include "platform/stable_port_name.h"

namespace vfd {

struct KeptSettings {
  PortIdentity port;
  int64_t keptAt = 0;  // seconds since 1970, UTC; 0 when not known
  DeviceConfig config{};
};

// "ttyUSB0 (usb-...-if00-port0), kept 2026-12-13 10:30:05 UTC": which record, for a person.
std::string DescribeKept(const KeptSettings& record);

class PendingSettings {
 public:
  explicit PendingSettings(std::string file) : file_(std::move(file)) {}

  // Keeps the record, in place of one kept for the same port (SamePort). Only settings read
  // from a display are kept (SettingsWereRead). False, with *why, when the file cannot be
  // written: the update goes on, and its settings are then restored from memory only.
  bool Keep(const KeptSettings& record, std::string* why = nullptr);

  // The record to restore on port: the one kept for the same port (SamePort: the same by-id
  // link or sysfs device, else the same name); when none is, the only record kept, if exactly
  // one is (a port with no stable identity that came back under another name). nullopt, with
  // *why, when there is none or several kept for other ports.
  std::optional<KeptSettings> Find(const PortIdentity& port, std::string* why = nullptr) const;

  // Removes the record (the same port, kept at the same time); the file goes with the last.
  bool Drop(const KeptSettings& record, std::string* why = nullptr);

  // Every sound record of the file, in file order; records that cannot be read are left out
  // (with a trace line).
  std::vector<KeptSettings> Records() const;

 private:
  bool Save(const std::vector<KeptSettings>& records, std::string* why);

  std::string file_;
};

// The user's records: in the work folder. nullopt, with *why, without a usable work folder.
std::optional<PendingSettings> ThisUsersPendingSettings(std::string* why = nullptr);

}  // namespace vfd
