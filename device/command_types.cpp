// SPDX-License-Identifier: GPL-3.0-or-later
#include "device/command_types.h"

#include "device/variant.h"

namespace vfd {
namespace {

using enum CommandSet;

// The variant-1 list, indexed by commandType; sets move between the lists, POS standing at 2 here
// and at 0 in the common order, while indices 4 to 7 agree.
constexpr std::array<CommandSet, kCommandTypeCount> kVariant1Order = {
    kDsp800, kEscPos, kPos, kAdm787, kAedex, kUtcP, kUtcS, kCd5220};
constexpr std::array<CommandSet, kCommandTypeCount> kCommonOrder = {
    kPos, kEscPos, kAdm787, kDsp800, kAedex, kUtcP, kUtcS, kCd5220};

// The empty string is reached only for a value outside the eight enumerators.
const char* Name(CommandSet set) {
  switch (set) {
    case kDsp800: return "DSP800";
    case kEscPos: return "ESC/POS";
    case kPos: return "POS";
    case kAdm787: return "ADM787";
    case kAedex: return "AEDEX";
    case kUtcP: return "UTC/P";
    case kUtcS: return "UTC/S";
    case kCd5220: return "CD5220";
  }
  return "";
}

const std::array<CommandSet, kCommandTypeCount>& OrderOf(int32_t variant) {
  // Any variant other than kVariant1, including 0, uses the common order.
  return variant == kVariant1 ? kVariant1Order : kCommonOrder;
}

// Clear-screen commands.
const std::vector<uint8_t> kDsp800Clear = {0x04, 0x01, 0x43, 0x31, 0x58, 0x17};  // EOT SOH C 1 X ETB
constexpr uint8_t kFormFeed = 0x0C;       // ESC/POS-like sets
constexpr uint8_t kUnitSeparator = 0x1F;  // AEDEX and UTC sets

}  // namespace

std::optional<CommandSet> CommandSetOf(char commandType, int32_t variant) {
  // Characters below '0' give a negative index and those past '7' an index of 8 or more; both give
  // none.
  const int index = commandType - '0';
  if (index < 0 || index >= static_cast<int>(kCommandTypeCount)) return std::nullopt;
  return OrderOf(variant)[static_cast<size_t>(index)];
}

std::array<std::string, kCommandTypeCount> CommandTypeEntries(int32_t variant) {
  std::array<std::string, kCommandTypeCount> entries;
  for (size_t i = 0; i < kCommandTypeCount; ++i)
    entries[i] = std::to_string(i) + "=" + Name(OrderOf(variant)[i]);
  return entries;
}

char CommandTypeFromDisplay(char reported, int32_t variant) {
  if (variant != kVariant1) return reported;
  // Maps common positions to variant-1 positions of the same set: common '3' is DSP800, which
  // stands at '0' in the variant-1 list.
  switch (reported) {
    case '0': return '2';
    case '2': return '3';
    case '3': return '0';
    default: return reported;
  }
}

std::vector<uint8_t> ClearFrame(char commandType, int32_t variant) {
  const std::optional<CommandSet> set = CommandSetOf(commandType, variant);
  if (!set) return {};
  switch (*set) {
    case kDsp800: return kDsp800Clear;
    case kAedex:
    case kUtcP:
    case kUtcS: return {kUnitSeparator};
    // The remaining sets, ESC/POS, POS, ADM787 and CD5220, clear with a form feed.
    default: return {kFormFeed};
  }
}

bool DemoSupported(char commandType, int32_t variant) {
  const std::optional<CommandSet> set = CommandSetOf(commandType, variant);
  // An empty optional equals none of these sets, so a command type outside '0'..'7' has no
  // demonstration.
  return set == kDsp800 || set == kEscPos || set == kPos || set == kCd5220;
}

}  // namespace vfd
