#pragma once
// The words of idle's command line, read and done: the rehearsal, the decorations, the version
// and the usage. Exit statuses: 0 done, 1 a read or write failed, 2 a command line that cannot
// be read (one line on the error stream says why).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace idle {

// The usage, as --help writes it: every command and option, the script and the form of a time,
// IDLE_TRACE and the exit statuses.
std::string UsageText();

// Does what `args` (the words after the program's name) ask for and gives its exit status.
// Without words it gives nullopt when `has_display` says there is a display, for the caller to
// show the panel on; without one it says so on `err` and rehearses a short script on `out`.
std::optional<int> RunCommandLine(const std::vector<std::string>& args,
                                  const std::function<bool()>& has_display, std::istream& in,
                                  std::ostream& out, std::ostream& err);

}  // namespace idle
