// SPDX-License-Identifier: GPL-3.0-or-later
// A write beyond the file-size limit (ulimit -f) raises SIGXFSZ, which by default ends the
// process on the spot: a half-written temporary file stays behind and nobody learns why.
// Ignored, the write fails with EFBIG ("File too large") and is reported like any other
// write error. Each program calls this once at its start.
#pragma once

namespace vfd {

void IgnoreFileSizeLimitSignal();

}  // namespace vfd
