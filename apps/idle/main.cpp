// idle: the idle panel beside the (substitute) client, or, from the shell, a rehearsal of what
// the panel will say and the chat text decorations.

#include <iostream>
#include <string>
#include <vector>

#include "apps/idle/command_line.h"

#ifdef _WIN32
#include "apps/idle/win32_app.h"
#include "apps/idle/win32_entry.h"
#include "platform/win32/console_win32.h"
#else
#include <xcb/xcb.h>

#include <cstdlib>

#include "apps/idle/desktop_app.h"
#endif

namespace {

#ifndef _WIN32
// A display the panel can be shown on: a Wayland or X11 display that answers, or a Qt platform
// chosen by hand. A DISPLAY left over from a session that has gone counts as none.
bool HasDisplay() {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (set("QT_QPA_PLATFORM") || set("WAYLAND_DISPLAY")) return true;
  if (!set("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return answers;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // The standard streams get buffers of their own: those kept in step with C's stdio report a
  // failed read of standard input (a folder, say) as its end, and the stream's state never
  // shows it.
  std::ios_base::sync_with_stdio(false);
#ifdef _WIN32
  // argv is in the ANSI code page; the program speaks UTF-8. The commands print to the console
  // they were started from; a Windows desktop is always there to show the panel on.
  const std::vector<std::string> args = idle::Utf8Arguments();
  if (!args.empty()) idle::UseParentConsole();
  const auto has_display = [] { return true; };
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto has_display = HasDisplay;
#endif
  if (const auto status = idle::RunCommandLine(args, has_display, std::cin, std::cout, std::cerr)) {
    return *status;
  }
#ifdef _WIN32
  return idle::RunWin32App();
#else
  return idle::RunDesktopApp(argc, argv);
#endif
}
