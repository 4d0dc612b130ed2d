#pragma once
// `idle snapshot`: what the library's own readers see of the client's state, as a scenario that
// starts a substitute client in that state. Read are: whether a client runs (its frame),
// whether it is signed on and as whom (the signed-on window's caption), the open chat rooms in
// z-order with their people read out of the client's memory (the user's own entry, which the
// client puts last, left out), the members one can see (the people of the rooms), and, where
// their windows are open, the mailbox's three pages and the saved mail, item by item. What no
// reader sees keeps the scenario's default: members' online and message settings, whether
// instant messages are on, the room directory, profiles, settings and faults; so does the
// screen name without the signed-on window. Signed on counts as the signed-on window, a chat
// room or the mailbox being open, as only a signed-on client shows them.

#include <string>
#include <vector>

#include "substitute/scenarios.h"

namespace idle {

// Reads the client of the installed desktop. Texts go into the scenario in the code page, as
// the client keeps them.
Scenario SnapshotScenario();

// The client's windows that a scenario has no word for, and so a snapshot leaves out, as
// `CLASS "CAPTION"` in UTF-8, in z-order: its top-level windows but the frame (its dialogs,
// menus), and the windows of its MDI area but the chat rooms, the signed-on window, the mailbox
// and the saved mail (an instant message, a mail being written, a member's window, ...).
std::vector<std::string> SnapshotLeftOut();

}  // namespace idle
