#include "idle/apps/idle/win32_app.h"

#include "idle/panel/win32/win32_panel.h"
#include "idle/panel/win32/win32_screen.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/screen.h"
#include "idle/platform/system.h"
#include "idle/platform/win32/scoped_win32.h"
#include "idle/platform/win32/system_win32.h"

namespace idle {

int RunWin32App() {
  // In the order they go into use; they go in the reverse order, the pump last, so that the
  // queue leaves the pump it joined.
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  RealClock clock;
  ScopedClock scoped_clock(&clock);
  // WM_QUIT (another program's request to end this one) ends it as the panel's unload does.
  ScopedWin32Platform platform([](int) { EndProgram(); });
  Win32System system;
  ScopedSystem scoped_system(&system);
  Win32Screen screen;
  ScopedScreen scoped_screen(&screen);
  Win32Panel panel;
  // The panel is the program: its unload ends it, whatever handlers still wait under the exit.
  panel.set_on_unload([] { EndProgram(); });

  panel.form().Load();
  // The program's own loop, below every handler: it sleeps in the queue's wait until a message
  // comes (a minute at most, then it looks again).
  while (!ProgramEnding()) {
    DoEvents();
    if (ProgramEnding()) break;
    WaitUntil(clock.Now() + 60);
  }
  const Win32MessageQueue& queue = platform.queue();
  return queue.quit_received() ? queue.exit_code() : 0;
}

}  // namespace idle
