#pragma once
// `idle snapshot`: the client's state as a scenario that starts a substitute client showing the
// same windows. Every window of the client is written: the windows of the client's families in
// their own words (the signed-on window, the chat rooms with their people, lines and input, the
// mailbox's pages, the saved mail, received instant messages with their conversations, open
// mail, compose windows, error reports, member profiles, its "America Online" dialogs), every
// other one, and any of those that would not come back the same, as a window of no family
// (WindowSetup) with its children; the z-order where it is not the one a scenario opens in, the
// layout of the client's version, what stands in the keyword box, and whether its process may
// be opened and which entries' records its memory does not hold. The snapshot checks itself:
// it starts the client it describes on a simulated desktop of its own and compares the trees.
//
// Read back, a snapshot shows the same `idle tree` (handles and process ids aside), and a
// snapshot of that client is the same scenario. What a scenario cannot say (a window that still
// comes back otherwise, a name the client's memory holds otherwise than its list shows) is
// named in Snapshot::unwritten. What no window shows keeps the scenario's default: members'
// online and message settings, whether instant messages are on, the room directory, profiles,
// settings, menus and faults, who is ignored. The user's screen name is the signed-on window's,
// else the mailbox's, else that of the last entry of the topmost room (the client puts the
// user last), else the default.

#include <string>
#include <vector>

#include "idle/aol/core/window_tree.h"
#include "idle/substitute/scenarios.h"

namespace idle {

struct Snapshot {
  Scenario scenario;  // texts in the code page, as the client keeps them
  // What the scenario could not say, one line each (UTF-8); empty when it says everything.
  std::vector<std::string> unwritten;
};

// Reads the client of the installed desktop; a scenario whose client does not run when none does.
Snapshot TakeSnapshot();
inline Scenario SnapshotScenario() { return TakeSnapshot().scenario; }

// The windows and their trees as one text, a window a line as `idle tree` writes it, but
// without handles and process ids and with texts whole: what a snapshot read back must show.
std::string TreeShape(const std::vector<WindowNode>& windows);

}  // namespace idle
