// SPDX-License-Identifier: GPL-3.0-or-later
// Points the user's cache folder (and with it the work folder of Font.tmp) at a test folder
// for one test, and puts the old value back.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vfd::test {

class CacheHome {
 public:
  explicit CacheHome(const std::string& path) {
    if (const char* old = std::getenv("XDG_CACHE_HOME")) old_ = old;
    setenv("XDG_CACHE_HOME", path.c_str(), 1);
  }
  ~CacheHome() {
    if (old_) setenv("XDG_CACHE_HOME", old_->c_str(), 1);
    else unsetenv("XDG_CACHE_HOME");
  }
  CacheHome(const CacheHome&) = delete;
  CacheHome& operator=(const CacheHome&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace vfd::test
