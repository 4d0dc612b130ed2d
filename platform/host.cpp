/*
 * Looks up the host that the innermost ScopedHost installed.
 */
#include "idle/platform/host.h"

namespace idle {

// Has no process-wide fallback, unlike ProgramPump, so check for null.
Host* InstalledHost() { return Installed<Host>::Get(); }

}  // namespace idle
