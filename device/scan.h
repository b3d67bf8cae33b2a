// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the display: on one port (Connect) or on every port (AutoScan), first its boot
// loader at 115200, then the 24 line settings of the application firmware. A display found
// leaves its line held by the link; otherwise the link holds none.
//
// With a line memory (DeviceLink::lineMemory), the application probe tries one setting
// before the 24: the one at which the display is expected (given by the caller: the setting
// just written, the factory setting after set-default; else the one remembered for the
// port). It is one extra attempt, not a replacement: when it gets no answer, the 24 follow in
// their order, so a display moved to another setting is still found, at the cost of one
// attempt. The setting of a display found in application mode is remembered for the port.
//
// A display found in its boot loader (an update that did not complete) answers neither the
// settings queries nor the screen clear: the scan sends it none, holds its line (the update
// that finishes it needs it) and says so in its outcome: SUCCESS with kInBootLoaderText.
#pragma once

#include <cstddef>
#include <string>

#include "device/device_config.h"
#include "device/device_link.h"
#include "device/outcome.h"

namespace vfd {

inline constexpr const char* kInBootLoaderText =
    "the display is in its boot loader: an update was interrupted; run /u:FILE to finish it";

// The scan found the display, in its boot loader (the link's bootMode says the same).
bool FoundInBootLoader(const Outcome& scan);

// Probes one port. SUCCESS: the link holds the line (application or boot mode).
// DEVICE_NOT_FOUND: nothing answered, or the port could not be opened (the detail says why,
// in the open failure's words: busy, no permission, no such port). expectedSettings: the
// setting to try first (a probe text, either case); empty: the remembered one.
Outcome ProbePort(DeviceLink& link, const std::string& portName,
                  const std::string& expectedSettings = {});

// Scans every port that the link port lists. The ports are probed all at once (PortProbes)
// and their results taken in list order, so the display found is the one on the first port
// of the list that has one, as one port after the other would have found it; currentPort
// names each port whose result is awaited, so afterwards the one where the display was
// found. portListCount is the number of entries in the window's port list, the divisor of
// the progress percentage (0: the count found now).
// A line still held is closed first. DEVICE_NOT_FOUND carries the reasons of the ports that
// could not be opened, one a line. A display found whose line breaks off while its settings
// are read gives DATA_NOT_READ with the reason, and no line is held.
Outcome AutoScan(DeviceLink& link, std::string& currentPort, DeviceConfig& config,
                 size_t portListCount);

// Probes currentPort only, trying expectedSettings first as ProbePort does; a line still
// held is closed first. Results as AutoScan's.
Outcome Connect(DeviceLink& link, const std::string& currentPort, DeviceConfig& config,
                const std::string& expectedSettings = {});

}  // namespace vfd
