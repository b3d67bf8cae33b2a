// SPDX-License-Identifier: GPL-3.0-or-later
// The body of the programming thread: from the boot loader's sync to the verified flash.
//
//   sync; flash ID; open the working copy (0x1000 to 0x10000 bytes); notify 6
//   erase the top page F000-FFFF (the user-mode marker goes with it, so a display whose
//     update stops anywhere after this stays in its boot loader)
//   per 4 KiB chunk from 0x1000: erase its page (below F000), read it from the working copy,
//     program it; notify 11 with the share programmed
//   notify 7; per chunk: read it again, read the flash back, compare; notify 12 with the
//     share verified before the chunk
//
// Every failure ends the body with device.errorCode set to the step (FlashError),
// failAddress / verifyReadByte / verifyExpectedByte where they apply, and an UPDATE_FAIL
// whose detail names the step and the place in words a person can act on ("erase refused at
// page 0x3000 (status 1)"). The marker is not written here: ActivateUserMode does that after
// a good run, last of all.
#pragma once

#include <atomic>
#include <string>

#include "device/link_events.h"
#include "device/outcome.h"
#include "firmware/flash_device.h"

namespace vfd {

Outcome RunProgramming(TFlashDevice& device, const std::string& workingCopy,
                       WorkerNotifications& notify, const std::atomic<bool>& stopRequested);

// What is said of every failure after the top page was erased: where the display is now
// and what to do.
inline constexpr char kLeftInBootLoader[] =
    "; the display waits in its boot loader: update it again";

}  // namespace vfd
