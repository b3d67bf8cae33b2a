// SPDX-License-Identifier: GPL-3.0-or-later
#include "control/dispatcher_families.h"

#include <array>

namespace vfd {

namespace {
// The Dispatcher constructor walks these in this order, filling its code table from each family's
// entries.
constexpr std::array<Family, 4> kFamilies = {&LinkFunctions, &SettingsFunctions,
                                             &FontFunctions, &FirmwareFunctions};
}  // namespace

std::span<const Family> Families() { return kFamilies; }

}  // namespace vfd
