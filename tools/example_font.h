// SPDX-License-Identifier: GPL-3.0-or-later
// The font file the package carries as an example (tools/example_files.cpp writes it).
#pragma once

#include "font/font_table.h"

namespace vfd::tools {

// Currency signs and box-drawing pieces at their codes of code page 437 (the euro sign at
// that of 858, the general currency sign at that of 850); every other character disabled.
vfd::FontTable ExampleFont();

}  // namespace vfd::tools
