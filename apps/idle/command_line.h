#pragma once
// The words of idle's command line, read and done: the rehearsal, the decorations, the shell's
// commands on the client (call, session, tree, snapshot), the version and the usage. Exit
// statuses as outcome.h gives them: 0 done, 1 a read or write failed, 2 a command line that
// cannot be read, 3 a wait that ran out or no client, 4 a partial snapshot (each but 0 with
// one line on the error stream that says why).

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "idle/substitute/scenarios.h"

namespace idle {

// The usage, as --help writes it: every command and option, the script and the form of a time,
// IDLE_TRACE and the exit statuses.
std::string UsageText();

// Does what `args` (the words after the program's name) ask for and gives its exit status.
// Without words, or with the panel program's options alone (PanelScenario), it gives nullopt
// when `has_display` says there is a display, for the caller to show the panel on; without one
// it says so on `err` and rehearses a short script on `out`, against the client they describe.
// On Windows the panel drives the real client: the options get a line that says so.
std::optional<int> RunCommandLine(const std::vector<std::string>& args,
                                  const std::function<bool()>& has_display, std::istream& in,
                                  std::ostream& out, std::ostream& err);

// The client the panel program shows, as its options say: --scenario FILE, --screen-name NAME,
// --no-room, --no-client, as the rehearsal takes them (default: the Lobby). nullopt with one
// line in *error for options it cannot read.
std::optional<Scenario> PanelScenario(const std::vector<std::string>& args, std::string* error);

}  // namespace idle
