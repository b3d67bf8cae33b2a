// SPDX-License-Identifier: GPL-3.0-or-later
// What an operation reports: a result code (the catalogue entry the window shows) and, where
// the operation knows more, the reason in words a person can act on ("in use by another
// program", "add your user to the group dialout"); the window shows it below the entry.
#pragma once

#include <ostream>
#include <string>
#include <utility>

#include "device/result_code.h"

namespace vfd {

struct Outcome {
  Outcome(ResultCode c = SUCCESS, std::string why = {}) : code(c), detail(std::move(why)) {}

  ResultCode code;
  std::string detail;  // empty when the code says it all

  bool Ok() const { return code == SUCCESS; }
  friend bool operator==(const Outcome& o, ResultCode c) { return o.code == c; }
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "code " << static_cast<int>(o.code);
    if (!o.detail.empty()) out << " (" << o.detail << ")";
    return out;
  }
};

}  // namespace vfd
