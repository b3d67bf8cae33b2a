// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a picture file for the logo. The decoder lives above control/ (the program uses
// the toolkit's image reader, which needs no window); the dispatcher only asks for pixels.
#pragma once

#include <string>

#include "device/outcome.h"
#include "logo/logo_compose.h"

namespace vfd {

struct PictureRead {
  Outcome outcome;      // FILE_NOT_EXIST, FILE_READ_ERROR with the reason, or SUCCESS
  LogoPicture picture;  // empty unless SUCCESS
};

class PictureReader {
 public:
  virtual ~PictureReader() = default;
  virtual PictureRead Read(const std::string& path) = 0;
};

}  // namespace vfd
