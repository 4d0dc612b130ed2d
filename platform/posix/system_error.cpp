/*
 * Gives the text for errno, so call it before errno changes.
 */
#include "idle/platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace idle {

std::string SystemErrorText() { return std::strerror(errno); }

}  // namespace idle
