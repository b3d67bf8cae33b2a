/*
 * Gathers the link, settings and firmware function tables into one fixed list that Families
 * returns as a span.
 */
#include "ui/dispatcher_families.h"

#include <array>

namespace vfd {

namespace {
constexpr std::array<Family, 3> kFamilies = {&LinkFunctions, &SettingsFunctions,
                                             &FirmwareFunctions};
}  // namespace

std::span<const Family> Families() { return kFamilies; }

}  // namespace vfd
