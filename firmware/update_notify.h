// SPDX-License-Identifier: GPL-3.0-or-later
// The firmware update's notifications to the window (WorkerNotifications codes) and the
// stage texts that go with them.
#pragma once

namespace vfd {

enum UpdateNotifyCode : int {
  kNotifyProgramStart = 6,   // working copy open and accepted: clear, programming text at 0
  kNotifyVerifyStart = 7,    // programming done, verifying begins: clear
  kNotifyEncryptStart = 9,   // the container writer starts: clear
  kNotifyProgrammed = 11,    // after each program request: programming text at the fraction
  kNotifyVerified = 12,      // after each verified chunk: verifying text at the fraction
  kNotifyEncrypting = 14,    // container writer, every tenth byte: "Encryption"
  kNotifyDecoding = 15,      // container decoder, every tenth byte: decoding text
  kNotifyUpdateEnd = 16,     // the programming thread's last act: end-of-update handling
};

}  // namespace vfd
