#include "ui/dispatcher_families.h"

#include <array>

namespace vfd {

namespace {
constexpr std::array<Family, 3> kFamilies = {&LinkFunctions, &SettingsFunctions,
                                             &FontFunctions};
}  // namespace

std::span<const Family> Families() { return kFamilies; }

}  // namespace vfd
