// idle: the idle panel beside the (substitute) client, or, from the shell, a rehearsal of what
// the panel will say and the chat text decorations.
//
// On Linux the commands without a window run in this program, which links no toolkit; the
// panel with its window is the program idle-panel beside it (the same main with
// IDLE_PANEL_PROGRAM), which this one becomes (execv) when the panel is asked for.

#include <iostream>
#include <string>
#include <vector>

#include "idle/apps/idle/command_line.h"

#ifdef _WIN32
#include "idle/apps/idle/win32_app.h"
#include "idle/apps/idle/win32_entry.h"
#include "idle/platform/win32/console_win32.h"
#elif defined(IDLE_PANEL_PROGRAM)
#include <xcb/xcb.h>

#include <cstdlib>

#include "idle/apps/idle/desktop_app.h"
#else
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "idle/platform/posix/loaded_sound.h"
#endif

namespace {

#if !defined(_WIN32) && defined(IDLE_PANEL_PROGRAM)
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
#elif !defined(_WIN32)
// The panel program beside this one: idle-panel in the folder of the running program.
std::string PanelProgram() {
  const std::string folder = idle::posix::ProgramFolder();
  return folder.empty() ? "idle-panel" : folder + "/idle-panel";
}

// Becomes the panel program with the same arguments; returns only when it cannot be started.
int RunPanelProgram(char** argv) {
  const std::string program = PanelProgram();
  std::vector<char*> panel_argv{const_cast<char*>(program.c_str())};
  for (char** arg = argv + 1; *arg != nullptr; ++arg) panel_argv.push_back(*arg);
  panel_argv.push_back(nullptr);
  execv(program.c_str(), panel_argv.data());
  std::cerr << "idle: cannot start the panel program " << program << ": " << std::strerror(errno)
            << "\n";
  return 1;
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
#elif defined(IDLE_PANEL_PROGRAM)
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto has_display = HasDisplay;
#else
  // Whether a display answers is the panel program's to find out: it rehearses without one.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto has_display = [] { return true; };
#endif
  if (const auto status = idle::RunCommandLine(args, has_display, std::cin, std::cout, std::cerr)) {
    return *status;
  }
#ifdef _WIN32
  return idle::RunWin32App();
#elif defined(IDLE_PANEL_PROGRAM)
  // RunCommandLine has read the options: they hold.
  std::string error;
  return idle::RunDesktopApp(argc, argv, idle::PanelScenario(args, &error).value());
#else
  std::cout.flush();
  return RunPanelProgram(argv);
#endif
}
