// idle: the idle panel beside the (substitute) client, or, from the shell, a rehearsal of what
// the panel will say and the chat text decorations.

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "apps/idle/decorate_command.h"
#include "apps/idle/rehearsal.h"

#ifdef _WIN32
#include "apps/idle/win32_app.h"
#include "apps/idle/win32_entry.h"
#include "platform/win32/console_win32.h"
#else
#include <xcb/xcb.h>

#include "apps/idle/desktop_app.h"
#endif

namespace {

constexpr char kUsage[] =
    "usage: idle                       show the panel beside the client (needs a display)\n"
    "       idle --rehearse SCRIPT [--screen-name NAME] [--no-room] [--no-client]\n"
    "                          [--until SECONDS] [--real-clock]\n"
    "                                  run the panel headless and print what the client got\n"
    "       idle --decorate NAME       decorate standard input for chat (NAME: see 'list')\n"
    "       idle --version\n"
    "SCRIPT: steps \"SECONDS ACTION\" separated by \";\", ACTION one of click CAPTION,\n"
    "type TEXT, end; for instance \"0 type lunch; 0.5 click idle on; 200 click idle off; "
    "300 end\"\n";

#ifndef _WIN32
constexpr char kDemoScript[] = "0.5 click idle on; 130.5 click idle off; 200 end";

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
#ifdef _WIN32
  // argv is in the ANSI code page; the program speaks UTF-8. The commands print to the console
  // they were started from.
  const std::vector<std::string> args = idle::Utf8Arguments();
  if (!args.empty()) idle::UseParentConsole();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  const std::vector<std::string> rest(args.empty() ? args.end() : args.begin() + 1, args.end());
  if (!args.empty() && args[0] == "--decorate") {
    return idle::RunDecorate(rest, std::cin, std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "--rehearse") {
    return idle::RehearseCommand(rest, std::cout, std::cerr);
  }
  if (!args.empty() && args[0] == "--version") {
    std::cout << "idle 1.00 (dezerevivi)\n";
    return 0;
  }
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (!args.empty()) {
    std::cerr << "idle: unknown option \"" << args[0] << "\"\n" << kUsage;
    return 2;
  }
#ifdef _WIN32
  return idle::RunWin32App();
#else
  if (!HasDisplay()) {
    std::cout << "idle: no display to show the panel on; rehearsing \"" << kDemoScript
              << "\" instead:" << std::endl;
    return idle::RehearseCommand({kDemoScript}, std::cout, std::cerr);
  }
  return idle::RunDesktopApp(argc, argv);
#endif
}
