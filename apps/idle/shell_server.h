#pragma once
// The panel program's side of the shell's link (shell_link.h): it listens at the socket inside
// the program's events (the toolkit watches its descriptors, so that it never blocks the panel
// while a line is on its way), takes connections of the user's own only (the peer's user id,
// on every connection), and runs their steps with a ShownStepRunner one at a time, each whole:
// while one runs (and lets the program's events run in its waits), the others' lines wait.
// Needs a QCoreApplication.

#include <cstddef>
#include <memory>
#include <string>

#include "idle/apps/idle/shown_client.h"

namespace idle {

class ShellServer {
 public:
  // Listens at `socket_path` once its folder has passed the checks (PrepareSocketFolder). A
  // socket left there by a program that has ended is replaced; one that another program answers
  // at is left to it. Whether it listens says listening(), and why not error().
  ShellServer(std::string socket_path, ShownStepRunner run_step);
  // Ends every connection (a shell waiting on a step hears that the program ended) and removes
  // the socket.
  ~ShellServer();
  ShellServer(const ShellServer&) = delete;
  ShellServer& operator=(const ShellServer&) = delete;

  bool listening() const;
  const std::string& error() const;
  // The connections open now.
  std::size_t connections() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace idle
