#pragma once
// The rehearsal: the panel run headless against the substitute client, on the virtual clock (an
// hour takes well under a second) or the real one, printing what the client received, one line
// an event: the time in seconds with one decimal, the kind (chat, im, box, exit, end) and the
// text. It shows a user what the panel will say, and when, before saying it in a real room.

#include <iosfwd>
#include <string>
#include <vector>

#include "apps/idle/rehearsal_script.h"

namespace idle {

struct RehearsalOptions {
  std::string screen_name = "Guest";
  bool room = true;     // signed on with a chat room open; false: signed on, no room
  bool client = true;   // false: no client running at all
  double until = 3600;  // seconds, 0 to kLatestRehearsalSecond
  bool real_clock = false;
};

// Runs `steps` and writes the transcript to `out`. Gives the exit status, 0.
int RunRehearsal(const std::vector<RehearsalStep>& steps, const RehearsalOptions& options,
                 std::ostream& out);

// `idle --rehearse SCRIPT [options]`: `args` are the words after "--rehearse". A script or an
// option that cannot be read gets one line on `err` and the status 2; nothing runs. When the
// transcript cannot be written, one line on `err` and the status 1.
int RehearseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace idle
