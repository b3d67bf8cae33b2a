// SPDX-License-Identifier: GPL-3.0-or-later
// Sets (or unsets) one environment variable for the life of the object and puts the old
// value back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vfd::test {

class ScopedVariable {
 public:
  // value nullptr: the variable is unset meanwhile.
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* now = std::getenv(name)) old_ = now;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace vfd::test
