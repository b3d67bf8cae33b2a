#include "device/exchange.h"

#include <array>

namespace vfd {
namespace {

// A settle gives up after this many busy windows: a line that never falls quiet is noise.
constexpr int kSettleRounds = 4;
constexpr size_t kSettleBytes = 64;

size_t ReadAnswer(DeviceLink& link, LinkHandle h, std::span<uint8_t> answer, int waitMs) {
  if (answer.empty()) return 0;
  return waitMs == kLineTimeouts ? link.port.Read(h, answer.data(), answer.size())
                                 : link.port.ReadWithin(h, answer.data(), answer.size(), waitMs);
}

// Discards what arrives until a whole waitMs passed without a byte.
void Settle(DeviceLink& link, LinkHandle h, int waitMs) {
  std::array<uint8_t, kSettleBytes> discarded;
  for (int round = 0; round < kSettleRounds; ++round) {
    if (link.port.ReadWithin(h, discarded.data(), discarded.size(), waitMs) == 0) return;
  }
}

Answer Judge(DeviceLink& link, LinkHandle h, std::span<uint8_t> answer, int waitMs) {
  const size_t count = ReadAnswer(link, h, answer, waitMs);
  Answer a;
  a.count = count;
  a.state = count == answer.size() ? AnswerState::kComplete
            : count == 0           ? AnswerState::kSilent
                                   : AnswerState::kPartial;
  // Only an answer that started can have a rest still coming; after silence the wait was all
  // the display gets (a silent boot loader ends its step after its 2 s), and the next query's
  // purge discards anything later.
  if (a.state == AnswerState::kPartial && waitMs != kLineTimeouts) Settle(link, h, waitMs);
  return a;
}

bool WriteWhole(DeviceLink& link, LinkHandle h, std::span<const uint8_t> frame) {
  return h != kInvalidLink && link.port.Write(h, frame.data(), frame.size()) == frame.size();
}

}  // namespace

Answer Ask(DeviceLink& link, std::span<const uint8_t> frame, int pauseMs,
           std::span<uint8_t> answer, int waitMs) {
  const LinkHandle h = link.Handle();
  if (h == kInvalidLink) return {};
  link.port.Purge(h, kPurgeReceive);
  if (!WriteWhole(link, h, frame)) return {};
  link.sleeper.SleepMs(pauseMs);
  return Judge(link, h, answer, waitMs);
}

bool Send(DeviceLink& link, std::span<const uint8_t> frame, int pauseMs) {
  if (!WriteWhole(link, link.Handle(), frame)) return false;
  if (pauseMs > 0) link.sleeper.SleepMs(pauseMs);
  return true;
}

Answer ReadMore(DeviceLink& link, std::span<uint8_t> answer, int waitMs) {
  const LinkHandle h = link.Handle();
  if (h == kInvalidLink) return {};
  return Judge(link, h, answer, waitMs);
}

}  // namespace vfd
