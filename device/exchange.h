// The one exchange with the display: every frame that goes out and every answer that comes in
// passes here (settings, scan, font, logo, boot loader). An answer is never taken for the
// answer to a later query.
//
// Ask(link, frame, pauseMs, answer, waitMs) — a query with an answer of answer.size() bytes:
//   1. purge the receive side: what is pending answers no query of ours;
//   2. write the frame whole; a short write sends nothing more (kNotSent, nothing read);
//   3. keep pauseMs (kPauses): the display's minimum, kept even when the answer is early;
//   4. read: within waitMs (a late answer, or one in pieces, is read whole; kAnswerWaitMs
//      suits the settings queries), or with waitMs = kLineTimeouts under the line's own
//      time-outs (the probe, where silence must be quick);
//   5. judge: kComplete (all bytes), kPartial (some), kSilent (none). After a bounded wait
//      that ended partial, the line is settled: bytes are discarded until it has been quiet
//      for waitMs, so the rest of a late answer cannot become the next answer. A silent
//      answer ends the call when its wait ran out.
// Send(link, frame, pauseMs) — a frame without an answer (settings frames, logo pages): write
//   whole, then keep the pause. No purge: nothing is read.
// ReadMore(link, answer, waitMs) — the next bytes of an answer already asked for (the glyph
//   stream, the boot loader's go-ahead bytes): steps 4 and 5 without a purge or a write.
//
// Every call works on link.Handle() at the moment it runs; without a line nothing is sent.
// Which side may call (window, or the borrower of a lent line) is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/device_link.h"
#include "device/pauses.h"

namespace vfd {

// waitMs for "the line's own time-outs decide" (SetTimeouts on the link).
inline constexpr int kLineTimeouts = -1;

enum class AnswerState { kNotSent, kSilent, kPartial, kComplete };

struct Answer {
  AnswerState state = AnswerState::kNotSent;
  size_t count = 0;  // bytes read into the answer buffer
  bool Sent() const { return state != AnswerState::kNotSent; }
  bool Complete() const { return state == AnswerState::kComplete; }
};

// answer is read from its first byte; bytes that do not arrive keep what they held.
Answer Ask(DeviceLink& link, std::span<const uint8_t> frame, int pauseMs,
           std::span<uint8_t> answer, int waitMs);

// True when the whole frame left; the pause is kept only then.
bool Send(DeviceLink& link, std::span<const uint8_t> frame, int pauseMs = 0);

Answer ReadMore(DeviceLink& link, std::span<uint8_t> answer, int waitMs);

}  // namespace vfd
