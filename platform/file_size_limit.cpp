#include "platform/file_size_limit.h"

#include <csignal>

namespace vfd {

void IgnoreFileSizeLimitSignal() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace vfd
