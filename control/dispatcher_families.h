// SPDX-License-Identifier: GPL-3.0-or-later
// The families of dispatcher functions, for control/ only. A family is one file that lists
// the codes it serves with their button functions and holds the steps that the entry points
// of the Dispatcher call; adding a family is that file and one line in kFamilies
// (dispatcher_families.cpp).
#pragma once

#include <span>
#include <string>

#include "control/dispatcher.h"

namespace vfd {

struct FunctionEntry {
  FuncCode code;
  DispatcherFunction run;
};

using Family = std::span<const FunctionEntry> (*)();

// The session state behind a dispatcher.
DispatcherState& StateOf(Dispatcher& d);

// Scan, connect, disconnect and set default (dispatcher_link.cpp).
std::span<const FunctionEntry> LinkFunctions();
// Code 0: every port; code 1: one port. Both show the link and return why nothing answered.
Outcome ScanAll(Dispatcher& d);
Outcome ConnectTo(Dispatcher& d, const std::string& port);

// Set to and get from the device, export, import, demo (dispatcher_settings.cpp).
std::span<const FunctionEntry> SettingsFunctions();
// Code 6 with its file; code 3 (the write and the read after it).
Outcome ImportSettingsFrom(Dispatcher& d, const std::string& file);
Outcome SetToDevice(Dispatcher& d);

// The font table: get, set, export, import, erase (dispatcher_font.cpp).
std::span<const FunctionEntry> FontFunctions();
// Code 10 with its file; code 8.
Outcome ImportFontFrom(Dispatcher& d, const std::string& file);
Outcome WriteFontTable(Dispatcher& d);
// Start-up: offers the working copy of an earlier run back.
void OfferFontWorkingCopy(Dispatcher& d);

// Make a container, open a container, update (dispatcher_firmware.cpp).
std::span<const FunctionEntry> FirmwareFunctions();
// Code 13 with its file: the container's check, shown on the firmware page.
Outcome OpenContainer(Dispatcher& d, const std::string& file);
// Code 14 with its file: the update started (SUCCESS) or why not.
Outcome StartUpdate(Dispatcher& d, const std::string& file);
// One of the update's notifications, on the dispatcher's thread, in order; 16 runs the end
// of the update.
void FirmwareNotify(Dispatcher& d, int code, float fraction);

// The logo: composing, packing and sending the frame (dispatcher_logo.cpp).
Outcome ComposeAndSendLogo(Dispatcher& d, const LogoPicture& picture,
                           const LogoPlacement& placement);

// Every family; a code served twice is a programming error caught at start-up.
std::span<const Family> Families();

}  // namespace vfd
