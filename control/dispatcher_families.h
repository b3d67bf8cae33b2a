// The families of dispatcher functions. A family is one file that lists the codes it serves
// with their functions; adding a family is that file and one line in kFamilies
// (dispatcher_families.cpp). A function is a free function of the Dispatcher, which carries
// the whole session state.
#pragma once

#include <span>

#include "control/dispatcher.h"

namespace vfd {

struct FunctionEntry {
  FuncCode code;
  DispatcherFunction run;
};

using Family = std::span<const FunctionEntry> (*)();

// Scan, connect, disconnect and set default (dispatcher_link.cpp).
std::span<const FunctionEntry> LinkFunctions();
// Set to and get from the device, export, import, demo (dispatcher_settings.cpp).
std::span<const FunctionEntry> SettingsFunctions();
// Make a container, open a container, update (dispatcher_firmware.cpp).
std::span<const FunctionEntry> FirmwareFunctions();
// The update's notifications on the window's thread, in order; 16 runs the end of the update.
void FirmwareNotify(Dispatcher& d, int code, float fraction);
// The font table: get, set, export, import, erase (dispatcher_font.cpp).
std::span<const FunctionEntry> FontFunctions();
// Start-up: offers the working copy of an earlier run back (dispatcher_font.cpp).
void OfferFontWorkingCopy(Dispatcher& d);

// Every family; a code served twice is a programming error caught at start-up.
std::span<const Family> Families();

}  // namespace vfd
