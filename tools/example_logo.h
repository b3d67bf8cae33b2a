// SPDX-License-Identifier: GPL-3.0-or-later
// The logo picture the package carries as an example (tools/example_files.cpp writes it).
#pragma once

#include <string>

namespace vfd::tools {

// A 240x64 picture, black on white, as the bytes of a 24-bit BMP file.
std::string ExampleLogoBmp();

}  // namespace vfd::tools
