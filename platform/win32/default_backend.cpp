// The backend a program of its own has without a word of set-up (idle::idle links this file
// in): before main runs, the real platform is installed for the process, unless a desktop or a
// system is installed by then: the system's code page, the real window and process functions,
// the thread's message queue as a source of the process's event pump, and the real files,
// settings and sound. The clock is the real one without it. None of it is ever taken down, so
// that calls made while the program's static objects go still find it.

#include "idle/platform/system.h"
#include "idle/platform/win32/scoped_win32.h"
#include "idle/platform/win32/system_win32.h"

namespace idle {
namespace {

struct DefaultBackend {
  DefaultBackend() {
    if (InstalledDesktop() == nullptr) {
      static ScopedWin32Platform* const platform = new ScopedWin32Platform;
      (void)platform;
    }
    if (InstalledSystem() == nullptr) {
      static Win32System* const system = new Win32System;
      static ScopedSystem* const installed = new ScopedSystem(system);
      (void)installed;
    }
  }
};

const DefaultBackend default_backend;

}  // namespace
}  // namespace idle
