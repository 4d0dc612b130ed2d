/*
 * Carries one command's step from the shell to a panel program already running under the same
 * user, and brings back its exit status and output. StepOnShownClient drives the path: it finds
 * the socket, connects, sends the step and collects the result, which WriteLinkedStep then prints.
 * Connecting checks the folder before the socket is touched and the peer's user id before a byte
 * is sent. An empty error text after a failed connect means that nobody listens, which callers
 * must keep apart from a real failure. StepRequestLine and ReadStepRequest are the two directions
 * of the request format.
 */
#include "idle/apps/idle/shell_link.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <ostream>
#include <utility>

#include "idle/apps/idle/command_output.h"
#include "idle/apps/operations/quoted.h"

namespace idle {
namespace {

// Cuts at the last slash: "/run/idle/socket" gives "/run/idle", "/socket" gives "/", and a bare
// "socket" gives ".", so the result is never empty for a path without a folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string ModeText(mode_t mode) {
  char text[8];
  // The mask leaves at most four octal digits, so the text and its terminator fit in the buffer;
  // 0755 prints as "0755".
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
  return text;
}

}  // namespace

std::string ShellSocketPath() {
  const auto set = [](const char* name) -> const char* {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
  };
  if (const char* given = set("IDLE_SOCKET")) return given;
  if (const char* runtime = set("XDG_RUNTIME_DIR")) return std::string(runtime) + "/idle/socket";
  return "/tmp/idle-" + std::to_string(getuid()) + "/socket";
}

bool PrepareSocketFolder(const std::string& socket_path, std::string* error) {
  const std::string folder = FolderOf(socket_path);
  // An existing folder is not an error here, but its mode is left alone: chmod runs just for a
  // folder this call made, and an old one has to pass the checks below as it stands.
  if (mkdir(folder.c_str(), S_IRWXU) == 0) {
    chmod(folder.c_str(), S_IRWXU);  // whatever the umask took away
  } else if (errno != EEXIST) {
    *error = "cannot make the socket folder " + Quoted(folder) + ": " + std::strerror(errno);
    return false;
  }
  struct stat status;
  // lstat looks at the last path component itself; stat would follow a link and report its target,
  // and the link test could never match.
  if (lstat(folder.c_str(), &status) != 0) {
    *error = "cannot read the socket folder " + Quoted(folder) + ": " + std::strerror(errno);
    return false;
  }
  // Someone else's folder, or one that others may enter, could hand this user a stranger's
  // socket, or the user's steps to a stranger.
  std::string wrong;
  if (S_ISLNK(status.st_mode)) {
    wrong = "is a link";
  } else if (!S_ISDIR(status.st_mode)) {
    wrong = "is not a folder";
  } else if (status.st_uid != getuid()) {
    wrong = "belongs to user " + std::to_string(status.st_uid);
  } else if ((status.st_mode & 07777) != S_IRWXU) {
    wrong = "has mode " + ModeText(status.st_mode) + ", not 0700";
  }
  if (wrong.empty()) return true;
  *error = "the socket folder " + Quoted(folder) + " " + wrong + ", so it is not used";
  return false;
}

// Root gets no exception: peer 0 with own 1000 gives false.
bool PeerMayConnect(uid_t peer, uid_t own) { return peer == own; }

std::optional<uid_t> PeerUser(int fd) {
  struct ucred credentials = {};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
      size != sizeof credentials) {
    return std::nullopt;
  }
  return credentials.uid;
}

std::string ShellWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    // Each word adds at least its two quotes, so an empty line means that no word came before. An
    // empty word stays visible as '', and {"say", "it's"} becomes 'say' 'it'\''s'.
    if (!line.empty()) line += ' ';
    line += '\'';
    for (const char c : word) {
      if (c == '\'') {
        line += "'\\''";
      } else {
        line += c;
      }
    }
    line += '\'';
  }
  return line;
}

std::string StepRequestLine(const StepRequest& request) {
  nlohmann::json object;
  object["step"] = request.step;
  if (request.line) object["line"] = *request.line;
  if (request.json) object["json"] = true;
  if (request.record) object["record"] = true;
  if (request.wait_limit) object["wait_limit"] = *request.wait_limit;
  // Indent -1 keeps the object on one line, and a line end inside the step is escaped, so the text
  // can go over a protocol that ends requests at a line end. Bytes that are not valid UTF-8 are
  // replaced, where the default handler would throw.
  return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<StepRequest> ReadStepRequest(std::string_view line, std::string* error) {
  StepRequest request;
  // The first character picks the format. Anything not starting with '{', even an empty line, is
  // taken whole as the step's text and cannot fail; a step whose own text starts with '{' has to
  // be wrapped in an object.
  if (line.empty() || line[0] != '{') {
    request.step = line;
    return request;
  }
  // With exceptions off, bad JSON gives a discarded value, which fails the is_object test below.
  const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
  // Passes for an absent key, otherwise applies the type test. The contains check must come first,
  // since indexing a const object with a missing key is undefined.
  const auto is = [&](const char* key, auto test) {
    return !object.contains(key) || (object[key].*test)();
  };
  // The order matters: wait_limit is known to be a number before get<double>, which would throw on
  // text. A "line" of -1 or 3.0 is refused, a wait_limit of 0 is accepted, and a key present with
  // null fails its type test.
  if (!object.is_object() || !object.contains("step") || !object["step"].is_string() ||
      !is("line", &nlohmann::json::is_number_unsigned) ||
      !is("json", &nlohmann::json::is_boolean) || !is("record", &nlohmann::json::is_boolean) ||
      !is("wait_limit", &nlohmann::json::is_number) ||
      (object.contains("wait_limit") && object["wait_limit"].get<double>() < 0)) {
    *error =
        "a step asked for as a JSON object needs \"step\": TEXT, and may have \"line\": N, "
        "\"json\" and \"record\": true or false, \"wait_limit\": SECONDS";
    return std::nullopt;
  }
  request.step = object["step"].get<std::string>();
  if (object.contains("line")) request.line = object["line"].get<std::size_t>();
  request.json = object.value("json", false);
  request.record = object.value("record", false);
  if (object.contains("wait_limit")) request.wait_limit = object["wait_limit"].get<double>();
  return request;
}

std::optional<ShellLink> ShellLink::Connect(const std::string& socket_path, std::string* error) {
  error->clear();
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  // The >= keeps room for the terminator copied below. Testing before the folder is prepared means
  // an overlong path creates nothing.
  if (socket_path.size() >= sizeof address.sun_path) {
    *error = "the socket path " + Quoted(socket_path) + " is too long";
    return std::nullopt;
  }
  if (!PrepareSocketFolder(socket_path, error)) return std::nullopt;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    *error = std::string("cannot make a socket: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Saved first, because close may overwrite errno.
    const int reason = errno;
    close(fd);
    // No socket, or one that no program listens on any more: no panel program runs.
    if (reason != ENOENT && reason != ECONNREFUSED) {
      *error =
          "cannot reach the panel program at " + Quoted(socket_path) + ": " + std::strerror(reason);
    }
    return std::nullopt;
  }
  // The other end must be the user's own program too: a socket is only as safe as its folder.
  const std::optional<uid_t> peer = PeerUser(fd);
  if (!peer || !PeerMayConnect(*peer, getuid())) {
    close(fd);
    *error = "the program at " + Quoted(socket_path) + " is not the user's own, so it is not used";
    return std::nullopt;
  }
  // From here the link owns the descriptor and closes it; the failure paths above had to close it
  // themselves.
  return ShellLink(fd);
}

// Leaves -1 behind, so the moved-from object's destructor does not close a descriptor that now
// belongs to this one.
ShellLink::ShellLink(ShellLink&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), buffered_(std::move(other.buffered_)) {}

ShellLink& ShellLink::operator=(ShellLink&& other) noexcept {
  // Without this test, self-assignment would close the descriptor the link still needs.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    buffered_ = std::move(other.buffered_);
  }
  return *this;
}

ShellLink::~ShellLink() {
  if (fd_ >= 0) close(fd_);
}

// Reads may split or join lines, so leftover bytes wait in buffered_ for the next call: after
// reading "{}\n{\"a", the first call returns "{}" and keeps "{\"a". At the end of the stream, or
// on a read error, an unfinished line is not returned.
std::optional<std::string> ShellLink::ReadLine() {
  for (;;) {
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    char bytes[4096];
    const ssize_t n = read(fd_, bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    buffered_.append(bytes, static_cast<std::size_t>(n));
  }
}

std::optional<LinkedStep> ShellLink::RunStep(
    std::string_view line, const std::function<void(const std::string&)>& on_object,
    std::string* error) {
  const std::string ended = "the panel program ended before the step did";
  std::string message(line);
  message += '\n';
  std::size_t sent = 0;
  // One send may take just part of the message, so the loop goes on from the first unsent byte.
  while (sent < message.size()) {
    // MSG_NOSIGNAL: a panel program that has gone is an error here, not a SIGPIPE.
    const ssize_t n = send(fd_, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = ended;
      return std::nullopt;
    }
    sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    const std::optional<std::string> object = ReadLine();
    if (!object) {
      *error = ended;
      return std::nullopt;
    }
    const nlohmann::json parsed = nlohmann::json::parse(*object, nullptr, false);
    // Lines that are not an object with "end" true, including text that does not parse, go to
    // on_object unchanged.
    if (parsed.is_object() && parsed.value("end", false)) {
      LinkedStep step;
      // An end object without a status counts as a failure, not as success.
      step.status = parsed.value("status", 1);
      step.out = parsed.value("out", "");
      step.err = parsed.value("err", "");
      step.outcome = parsed.value("outcome", "");
      if (parsed.contains("wait_limit") && parsed["wait_limit"].is_number())
        step.wait_limit = parsed["wait_limit"].get<double>();
      return step;
    }
    on_object(*object);
  }
}

}  // namespace idle

namespace idle {

std::optional<LinkedStep> StepOnShownClient(const std::vector<std::string>& words,
                                            std::optional<double> wait_limit, bool record) {
  std::string error;
  std::optional<ShellLink> link = ShellLink::Connect(ShellSocketPath(), &error);
  if (!link) {
    // Nobody listening gives nullopt, so the caller may run the step itself; every other
    // connection failure becomes a finished step with status 1.
    if (error.empty()) return std::nullopt;
    return LinkedStep{.status = 1,
                      .out = "",
                      .err = "idle: " + error + "\n",
                      .outcome = "failed",
                      .wait_limit = {}};
  }
  std::optional<LinkedStep> step = link->RunStep(
      StepRequest{.step = ShellWords(words),
                  .line = {},
                  .json = false,
                  .record = record,
                  .wait_limit = wait_limit},
      [](const std::string&) {}, &error);
  // A link lost midway is reported as a failed step and not as nullopt: the panel program may
  // already have begun the step, and a caller falling back to its own client could run it twice.
  if (!step)
    return LinkedStep{.status = 1,
                      .out = "",
                      .err = "idle: " + error + "\n",
                      .outcome = "failed",
                      .wait_limit = {}};
  return step;
}

}  // namespace idle

namespace idle {

int WriteLinkedStep(const LinkedStep& step, std::ostream& out, std::ostream& err) {
  err << step.err;
  const int written = WriteOutput(out, err, step.out);
  // A failed write outranks the step's own status, so a step that ended with 0 still reports
  // failure when its output was lost.
  return written != 0 ? written : step.status;
}

}  // namespace idle
