// SPDX-License-Identifier: GPL-3.0-or-later
// The pauses the display needs and the line time-outs of the link, in one table: the
// exchanges keep them exactly (they are the display's minimum), and the benchmark computes its
// floors from them.
#pragma once

#include "platform/link_port.h"

namespace vfd {

struct PauseTable {
  int readStepMs = 100;   // after each query of a settings read, before its answer is read
  int writeStepMs = 200;  // before the first settings frame and after each one
  int bootProbeMs = 150;  // after each boot-loader probe frame
  int identityMs = 200;   // after the identity query of the application probe
  int clearSettleMs = 20;   // after the screen-clear frame that follows a found display
  int handOverMs = 500;     // after the hand-over frame, before the line is closed
  int fontRequestMs = 100;  // after a font read request (glyph records or flags)
  int fontRecordMs = 50;    // after each glyph record and after the flags answer is read
  int fontFrameMs = 100;    // after each define or disable frame, before its acknowledgement
  int fontAckMs = 10;       // after each acknowledgement is read
  int logoPageMs = 100;     // after each logo page frame, while the display stores the page
};
inline constexpr PauseTable kPauses{};

// An answer that has not arrived whole this long after its pause is not coming: the read
// fails (never a shifted record). Covers a display that answers a quarter second late.
inline constexpr int kAnswerWaitMs = 500;

// Line time-outs: short while probing (a silent setting costs about a quarter second), longer
// once the display has answered.
inline constexpr SerialTimeouts kProbeTimeouts{3, 3, 2, 3, 2};
inline constexpr SerialTimeouts kLinkTimeouts{30, 30, 20, 30, 20};

}  // namespace vfd
