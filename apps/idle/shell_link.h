#pragma once
// The link between the shell's commands and the client the panel program shows, on Linux: a
// local stream socket of the user's own. This side is plain POSIX, for the `idle` program,
// which links no toolkit; the panel program serves it (shell_server.h).
//
// The wire: the shell sends one step a line, its words written as a POSIX shell writes them
// (ShellWords). For each step the panel program sends the step's JSON objects, one a line, and
// then the step's end, an object of its own: {"end": true, "status": N, "out": TEXT, "err": TEXT}
// with the exit status of the step and what the command prints on standard output and on
// standard error. A link closed before a step's end means the panel program has ended.

#include <sys/types.h>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// Where the socket is, from the environment as the program found it at its start: IDLE_SOCKET
// when it is set and not empty; otherwise "idle/socket" in XDG_RUNTIME_DIR, or where that is
// unset or empty, "/tmp/idle-UID/socket".
std::string ShellSocketPath();

// Makes the socket's folder when it is not there (mode 0700; not its parents) and checks that it
// is the user's own alone: a folder and not a link (lstat), owned by the user, mode 0700. True
// when it is; else false with one line in *error that says why.
bool PrepareSocketFolder(const std::string& socket_path, std::string* error);

// Whether a peer of user id `peer` may use the link of the user `own`: only the same user.
bool PeerMayConnect(uid_t peer, uid_t own);

// The user id at the other end of a connected local socket, or nullopt when the system does not
// say (SO_PEERCRED).
std::optional<uid_t> PeerUser(int fd);

// `words` as one line a POSIX shell cuts into the same words: each in single quotes, a single
// quote within as '\''.
std::string ShellWords(const std::vector<std::string>& words);

// What a step against the panel program's client gave.
struct LinkedStep {
  int status = 0;
  std::string out;  // for standard output
  std::string err;  // for standard error
};

class ShellLink {
 public:
  // Connects to the panel program at `socket_path` once its folder has passed the checks. Gives
  // nullopt when no panel program listens there (*error stays empty), or with one line in
  // *error when the folder fails a check or the connection fails otherwise.
  static std::optional<ShellLink> Connect(const std::string& socket_path, std::string* error);

  ShellLink(ShellLink&& other) noexcept;
  ShellLink& operator=(ShellLink&& other) noexcept;
  ~ShellLink();

  // Sends `line` (one step, no line end) and reads until the step's end, handing each of the
  // step's objects (one line of JSON, without its line end) to `on_object` as it comes. nullopt
  // when the link ended before the step's end (the panel program ended), with one line in
  // *error.
  std::optional<LinkedStep> RunStep(std::string_view line,
                                    const std::function<void(const std::string&)>& on_object,
                                    std::string* error);

 private:
  explicit ShellLink(int fd) : fd_(fd) {}
  // The next line from the link, without its line end; nullopt at its end.
  std::optional<std::string> ReadLine();

  int fd_ = -1;
  std::string buffered_;
};

}  // namespace idle

namespace idle {

// The step of `words` on the client the panel program shows, when a panel program answers at
// ShellSocketPath(): its status and output. nullopt when none answers, so that the command makes
// a client of its own. A folder that fails its checks, or a panel program that ends before the
// step does, gives status 1 with one line for standard error.
std::optional<LinkedStep> StepOnShownClient(const std::vector<std::string>& words);

// Whether a panel program answers at ShellSocketPath() now.
bool ShownClientAnswers();

// Writes what a step on the shown client gave, `out` on `out` and `err` on `err`; gives its
// status, or 1 when `out` cannot be written.
int WriteLinkedStep(const LinkedStep& step, std::ostream& out, std::ostream& err);

}  // namespace idle
