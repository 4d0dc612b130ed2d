#pragma once
// The pane of what substitute.exe received: a window along the bottom of the screen that lists
// the client's records as they come, a line each. It runs in a process of its own (this program
// started again with kReceivedPaneFlag and the name of a pipe), so that it is no window of the
// client's process: lookups, `idle tree` and snapshots see the client's windows alone. The
// client's side writes each line into the pipe; the pane ends when the pipe does, as it does
// when the client ends.

#include <string>
#include <vector>

namespace idle {

constexpr char kReceivedPaneFlag[] = "--received-pane";
// The pane's window class, which the library never looks for.
constexpr char kReceivedPaneClass[] = "idle.SubstituteReceived";

// The client's side: starts the pane and hands it lines. One thread: the client's.
class ReceivedPane {
 public:
  // Starts `program` (this program's path) as the pane. Lines shown before the pane has
  // opened its end of the pipe wait for it.
  explicit ReceivedPane(const std::string& program);
  // Ends the pipe, and so the pane.
  ~ReceivedPane();
  ReceivedPane(const ReceivedPane&) = delete;
  ReceivedPane& operator=(const ReceivedPane&) = delete;

  // Shows `line` (UTF-8, without its line end) in the pane. A pane that never started, or
  // that was closed, takes nothing more, and the client goes on.
  void Show(const std::string& line);

 private:
  struct Pipe;
  Pipe* pipe_;  // shared with the thread that waits for the pane to connect
};

// The pane's side: shows the lines that come through the pipe named `pipe` until it ends or
// the window is closed. Gives the process's exit status.
int RunReceivedPane(const std::string& pipe);

}  // namespace idle
