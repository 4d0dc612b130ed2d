/*
 * Runs lines of text sent over a Unix socket as steps, one at a time across all connections, and
 * sends back JSON lines. Qt notifiers drive it: Accept admits a peer, Read collects its bytes and
 * calls Serve, and Serve hands each whole line to the step runner and writes the objects it puts,
 * then an end object. A step may let the program's events run, so these handlers can be entered
 * again while Serve is still at work; the serving flag keeps steps from nesting and connections
 * from being dropped meanwhile.
 */
#include "idle/apps/idle/shell_server.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <list>
#include <nlohmann/json.hpp>
#include <utility>

#include "idle/apps/operations/quoted.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

// A line longer than this is no step; the connection that sends one is ended.
constexpr std::size_t kLongestLine = 1 << 20;

// Without indentation, dump escapes newlines inside strings, so the object stays on one line and
// the final newline marks its end. Bytes that are not valid UTF-8 are replaced, where the default
// handler would throw.
std::string EndObject(const LinkedStep& step) {
  nlohmann::json object;
  object["end"] = true;
  object["status"] = step.status;
  object["out"] = step.out;
  object["err"] = step.err;
  if (!step.outcome.empty()) object["outcome"] = step.outcome;
  if (step.wait_limit) object["wait_limit"] = *step.wait_limit;
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

struct Connection {
  int fd = -1;
  std::size_t steps = 0;  // step lines taken so far
  std::string in;
  std::string out;
  bool peer_gone = false;  // nothing more comes in; what is taken still runs
  bool broken = false;     // nothing more goes out either
  std::unique_ptr<QSocketNotifier> readable;
  std::unique_ptr<QSocketNotifier> writable;
};

}  // namespace

// Nothing here is locked: the handlers run from the event loop, and interleave only where run_step
// lets events run.
struct ShellServer::State {
  std::string path;
  ShownStepRunner run_step;
  std::string error;
  int listen_fd = -1;
  std::unique_ptr<QSocketNotifier> accepting;
  std::list<std::shared_ptr<Connection>> connections;
  bool serving = false;  // a step runs
  std::size_t next = 0;  // where the next turn begins, so that every connection gets its turn

  bool Listen();
  void Accept();
  void Read(const std::shared_ptr<Connection>& connection);
  void Write(Connection& connection, std::string bytes);
  void Flush(Connection& connection);
  void Serve();
  void DropEnded();
};

bool ShellServer::State::Listen() {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The path needs room for its closing zero, which the memcpy below copies too: with a 108-byte
  // sun_path, 107 characters still fit.
  if (path.size() >= sizeof address.sun_path) {
    error = "the socket path " + Quoted(path) + " is too long";
    return false;
  }
  if (!PrepareSocketFolder(path, &error)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  struct stat status;
  // lstat does not follow a link, so a link at the path counts as something other than a socket
  // and is left alone.
  if (lstat(path.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode)) {
      error = Quoted(path) + " is there and is not a socket";
      return false;
    }
    std::string ignored;
    // A socket file outlives its program. Only a connection tells a live one from a leftover,
    // which must go because bind fails on an existing file.
    if (ShellLink::Connect(path, &ignored)) {
      error = "another panel program answers at " + Quoted(path);
      return false;
    }
    unlink(path.c_str());  // left by a program that has ended
  }
  // Non-blocking, so that the loop in Accept ends when no connection is waiting instead of
  // stopping the event loop.
  listen_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_fd < 0 ||
      bind(listen_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listen_fd, 16) != 0) {
    // The message is built before close, which may change errno.
    error = "cannot listen at " + Quoted(path) + ": " + std::strerror(errno);
    if (listen_fd >= 0) close(listen_fd);
    listen_fd = -1;
    return false;
  }
  accepting = std::make_unique<QSocketNotifier>(listen_fd, QSocketNotifier::Read);
  QObject::connect(accepting.get(), &QSocketNotifier::activated, [this] { Accept(); });
  return true;
}

void ShellServer::State::Accept() {
  for (;;) {
    const int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    const std::optional<uid_t> peer = PeerUser(fd);
    if (!peer || !PeerMayConnect(*peer, getuid())) {
      const std::string refusal =
          EndObject({.status = 1,
                     .out = "",
                     .err = "idle: the panel program takes no other user's steps\n",
                     .outcome = "failed",
                     .wait_limit = {}});
      const ssize_t sent = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      (void)sent;  // the refusal is a courtesy; the connection ends either way
      close(fd);
      continue;
    }
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    connection->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connection->writable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
    // An idle socket is nearly always writable, so this notifier would fire without pause; Flush
    // enables it only when a send would block.
    connection->writable->setEnabled(false);
    // The connection owns the notifiers that hold these handlers; a shared pointer in them would
    // be a cycle that keeps it alive for good.
    std::weak_ptr<Connection> weak = connection;
    QObject::connect(connection->readable.get(), &QSocketNotifier::activated, [this, weak] {
      if (auto c = weak.lock()) Read(c);
    });
    QObject::connect(connection->writable.get(), &QSocketNotifier::activated, [this, weak] {
      if (auto c = weak.lock()) {
        c->writable->setEnabled(false);
        Flush(*c);
        // While a step runs, its peer may have left with no further line buffered. Dropping it now
        // would close the connection before the step's result is written.
        if (!serving) DropEnded();
      }
    });
    connections.push_back(connection);
  }
}

void ShellServer::State::Read(const std::shared_ptr<Connection>& connection) {
  char bytes[4096];
  for (;;) {
    const ssize_t n = read(connection->fd, bytes, sizeof bytes);
    if (n > 0) {
      connection->in.append(bytes, static_cast<std::size_t>(n));
      // The limit applies only while no newline is buffered, so many short lines waiting together
      // may exceed it.
      if (connection->in.size() > kLongestLine && connection->in.find('\n') == std::string::npos) {
        connection->peer_gone = connection->broken = true;
        break;
      }
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    connection->peer_gone = true;  // its end, or an error
    break;
  }
  // Lines wait for their turn while a step runs; the peer's end is seen again after it.
  if (connection->peer_gone) connection->readable->setEnabled(false);
  // If a step is running this returns at once, and the loop already in Serve finds the new lines
  // later.
  Serve();
}

// New bytes go behind those still unsent, so objects arrive in the order they were written.
void ShellServer::State::Write(Connection& connection, std::string bytes) {
  if (connection.broken) return;
  connection.out += bytes;
  Flush(connection);
}

void ShellServer::State::Flush(Connection& connection) {
  while (!connection.out.empty() && !connection.broken) {
    const ssize_t n = send(connection.fd, connection.out.data(), connection.out.size(),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      connection.out.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A shell that reads slowly gets the rest when it can take it.
      connection.writable->setEnabled(true);
      return;
    } else {
      connection.broken = connection.peer_gone = true;
    }
  }
}

// Takes one line per turn, going round the connections from next. With three, where the first and
// third have lines and next is 0, the first is served and next becomes 1; the search then passes
// the second, serves the third and sets next back to 0.
void ShellServer::State::Serve() {
  if (serving) return;  // the step that runs ends first; its caller serves the rest
  serving = true;
  for (;;) {
    std::shared_ptr<Connection> turn;
    std::string line;
    const std::size_t count = connections.size();
    for (std::size_t k = 0; k < count && !turn; ++k) {
      auto it = connections.begin();
      std::advance(it, (next + k) % count);
      const std::size_t end = (*it)->in.find('\n');
      if (!(*it)->broken && end != std::string::npos) {
        turn = *it;
        line = turn->in.substr(0, end);
        turn->in.erase(0, end + 1);
        next = (next + k + 1) % count;
      }
    }
    // When the program is ending, a line already taken is not run and gets no end object; its
    // shell learns of it from the closed link.
    if (!turn || ProgramEnding()) break;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Numbers start at 1 and count empty lines too, so they match the sender's own line count. The
    // shared pointer in turn keeps the connection alive throughout the step.
    const LinkedStep step = run_step(
        ++turn->steps, line, [&](const std::string& object) { Write(*turn, object + "\n"); });
    Write(*turn, EndObject(step));
  }
  serving = false;
  DropEnded();
}

void ShellServer::State::DropEnded() {
  for (auto it = connections.begin(); it != connections.end();) {
    Connection& c = **it;
    // A peer that sent its last line and left still gets that line's step; then it goes.
    const bool done = c.broken || (c.peer_gone && c.in.find('\n') == std::string::npos);
    // A broken connection goes with its unsent bytes; one that is merely finished stays until
    // Flush has emptied them.
    if (done && (c.out.empty() || c.broken)) {
      // The notifiers go before the descriptor closes, since its number may be reused at once by
      // another connection.
      c.readable.reset();
      c.writable.reset();
      close(c.fd);
      it = connections.erase(it);
    } else {
      ++it;
    }
  }
  if (next >= connections.size()) next = 0;
}

ShellServer::ShellServer(std::string socket_path, ShownStepRunner run_step)
    : state_(std::make_unique<State>()) {
  state_->path = std::move(socket_path);
  state_->run_step = std::move(run_step);
  // A failure does not throw; the caller sees it from listening() and error().
  state_->Listen();
}

ShellServer::~ShellServer() {
  for (const auto& connection : state_->connections) {
    connection->readable.reset();
    connection->writable.reset();
    // What is still unsent goes out if it can; the shell then hears the link's end.
    const ssize_t sent = send(connection->fd, connection->out.data(), connection->out.size(),
                              MSG_NOSIGNAL | MSG_DONTWAIT);
    (void)sent;
    close(connection->fd);
  }
  state_->connections.clear();
  // Only a server that is listening removes the socket file. One that failed because another
  // program answers at the path must leave that program's socket in place.
  if (state_->listen_fd >= 0) {
    state_->accepting.reset();
    close(state_->listen_fd);
    unlink(state_->path.c_str());
  }
}

bool ShellServer::listening() const { return state_->listen_fd >= 0; }
const std::string& ShellServer::error() const { return state_->error; }
std::size_t ShellServer::connections() const { return state_->connections.size(); }

}  // namespace idle
