// Why a call failed, here: errno's text.

#include <cerrno>
#include <cstring>

#include "apps/idle/step_watch.h"

namespace idle {

std::string SystemReason() { return std::strerror(errno); }

}  // namespace idle
