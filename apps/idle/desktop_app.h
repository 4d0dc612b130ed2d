#pragma once
// The program with a display: the panel and, beside it, a window that shows the substitute
// client's windows live, all on the simulated desktop. The program ends when the panel
// unloads ("exit"): the event pump ends, every handler still suspended in a wait (a running
// idle mode) returns by its usual path and posts nothing more, and Run returns. Closing the
// panel's window, SIGTERM and SIGINT end it the same way, without the farewell of "exit".

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace idle {

class Clock;
class QtPanel;
class SimWorld;
struct Scenario;

class DesktopApp {
 public:
  // The program's parts on `clock` (the real one; a test's virtual one), with a fresh event
  // pump installed for the app's lifetime, and the client of `scenario` (default: the Lobby).
  // With `shell_socket`, the shell's commands reach its client through that socket
  // (shell_server.h) while it lives. Needs a QApplication.
  explicit DesktopApp(Clock& clock);
  DesktopApp(Clock& clock, const Scenario& scenario,
             const std::optional<std::string>& shell_socket = std::nullopt);
  DesktopApp(Clock& clock, const std::optional<std::string>& shell_socket);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Loads the panel and runs the program's events until the program ends. Gives the exit
  // status, 0.
  int Run();

  QtPanel& panel();
  SimWorld& world();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Where XDG_RUNTIME_DIR is unset or empty, makes the user's own runtime folder in `base` as
// the standard has it (a folder, not a link, owned by the user, mode 0700; one that is there
// already is used only if it is so) and sets the variable to it, so that the toolkit finds
// what it needs and starts without a warning. Gives the folder the variable names afterwards,
// or "" where it stays unset.
std::string EnsureRuntimeDir(const std::filesystem::path& base);

// The program as main runs it: a QApplication and the app on the real clock, with the client of
// `scenario`.
int RunDesktopApp(int argc, char** argv, const Scenario& scenario);

}  // namespace idle
