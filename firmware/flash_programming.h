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
// Every failure ends the body with device.errorCode set to the step (FlashError), a text in
// the trace ("Erase Flash Failed at 0x3000"), and failAddress / verifyReadByte /
// verifyExpectedByte where they apply. The marker is not written here: ActivateUserMode does
// that after a good run, last of all.
#pragma once

#include <atomic>
#include <string>

#include "device/link_events.h"
#include "firmware/flash_device.h"

namespace vfd {

// The working copy may be shorter than this: the user code starts at 0x1000.
inline constexpr uint64_t kMinWorkingCopyBytes = 0x1000;

void RunProgramming(TFlashDevice& device, const std::string& workingCopy,
                    WorkerNotifications& notify, const std::atomic<bool>& stopRequested);

}  // namespace vfd
