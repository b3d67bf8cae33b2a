#include "ui/dispatcher_families.h"

#include <array>

namespace vfd {

namespace {
constexpr std::array<Family, 2> kFamilies = {&LinkFunctions, &SettingsFunctions};
}  // namespace

std::span<const Family> Families() { return kFamilies; }

}  // namespace vfd
