// SPDX-License-Identifier: GPL-3.0-or-later
// The button sets of a message box, numbered as the message catalogue stores them, and the
// pressed button. One enumeration for the catalogue, the dialogs and the headless run.
#pragma once

namespace vfd {

enum MessageType : unsigned {
  kBoxOk = 0,           // OK
  kBoxOkCancel = 1,     // OK, Cancel
  kBoxYesNoCancel = 3,  // Yes, No, Cancel
  kBoxYesNo = 4,        // Yes, No, with a question mark
};

enum MessageAnswer : int {
  kAnswerOk = 1,
  kAnswerCancel = 2,
  kAnswerYes = 6,
  kAnswerNo = 7,
};

}  // namespace vfd
