#pragma once
// The rehearsal: the panel run headless against the substitute client, on the virtual clock (an
// hour takes well under a second) or the real one, printing what the client received, one line
// an event: the time in seconds with one decimal, the kind (chat, im, box, exit, end) and the
// text. It shows a user what the panel will say, and when, before saying it in a real room.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "idle/apps/idle/rehearsal_script.h"
#include "idle/substitute/scenarios.h"

namespace idle {

struct RehearsalOptions {
  Scenario scenario = Scenario::Lobby();   // the client at the start
  std::optional<std::string> screen_name;  // in place of the scenario's (UTF-8)
  bool room = true;                        // false: the scenario's rooms are not open
  bool client = true;                      // false: no client running at all, whatever the scenario
  double until = 3600;                     // seconds, 0 to kLatestRehearsalSecond
  bool real_clock = false;
};

// Runs `steps` and writes the transcript to `out`. Gives the exit status, 0.
int RunRehearsal(const std::vector<RehearsalStep>& steps, const RehearsalOptions& options,
                 std::ostream& out);

// `idle --rehearse SCRIPT [options]`: `args` are the words after "--rehearse". A script, an
// option or a scenario file that cannot be read gets one line on `err` and the status 2;
// nothing runs. When the
// transcript cannot be written, one line on `err` and the status 1.
int RehearseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `idle --rehearse-file FILE [options]`: the same with the script read from FILE, or from `in`
// for "-", its steps separated by ";" or line ends (ParseRehearsalScriptFile). A file the
// system cannot read gets one line on `err` with the system's reason and the status 1; a
// script in it that cannot be read, or one longer than 64 MiB, one line and the status 2.
int RehearseFileCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err);

}  // namespace idle
