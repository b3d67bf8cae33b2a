// SPDX-License-Identifier: GPL-3.0-or-later
// The display answers the variant query with one byte. Variant 1 orders its command-type
// list differently and takes other line codes in the line frame; every other answer means
// the common family.
#pragma once

#include <cstdint>

namespace vfd {

inline constexpr int32_t kVariant1 = 1;

}  // namespace vfd
