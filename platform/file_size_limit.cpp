// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_size_limit.h"

#include <csignal>

namespace vfd {

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vfd
