// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a stream is a terminal: progress is rewritten in place there, and printed as plain
// lines into a log or a pipe.
#pragma once

#include <cstdio>

namespace vfd {

bool IsTerminal(std::FILE* stream);

}  // namespace vfd
