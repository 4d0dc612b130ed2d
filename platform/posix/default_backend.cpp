// The backend a program of its own has without a word of set-up (idle::idle links this file
// in): before main runs, the machine's files, INI settings and sound are installed as the
// process's system, unless one is installed by then. It is never taken down, so that calls made
// while the program's static objects go still find it. The window calls need a desktop, which
// the simulated client of idle::testing installs; without one they say so (platform/api.cpp).

#include "idle/platform/posix/posix_system.h"
#include "idle/platform/system.h"

namespace idle::posix {
namespace {

struct DefaultBackend {
  DefaultBackend() {
    if (InstalledSystem() != nullptr) return;
    static PosixSystem* const system = new PosixSystem;
    static ScopedSystem* const installed = new ScopedSystem(system);
    (void)installed;
  }
};

const DefaultBackend default_backend;

}  // namespace
}  // namespace idle::posix
