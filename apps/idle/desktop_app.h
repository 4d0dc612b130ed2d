#pragma once
// The program with a display: the panel and, beside it, a window that shows the substitute
// client's windows live, all on the simulated desktop. The program ends when the panel
// unloads ("exit"): the event pump ends, every handler still suspended in a wait (a running
// idle mode) returns by its usual path and posts nothing more, and Run returns.

#include <memory>

namespace idle {

class Clock;
class QtPanel;
class SimWorld;
struct Scenario;

class DesktopApp {
 public:
  // The program's parts on `clock` (the real one; a test's virtual one), with a fresh event
  // pump installed for the app's lifetime, and the client of `scenario` (default: the Lobby).
  // Needs a QApplication.
  explicit DesktopApp(Clock& clock);
  DesktopApp(Clock& clock, const Scenario& scenario);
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

// The program as main runs it: a QApplication and the app on the real clock, with the client of
// `scenario`.
int RunDesktopApp(int argc, char** argv, const Scenario& scenario);

}  // namespace idle
