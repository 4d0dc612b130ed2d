#pragma once
// Entering chat rooms: the three room links, and the wait until the client's chat
// room bears a name or the client's "America Online" dialog, which is then dismissed.

#include <string>

namespace idle {

// RunKeyword of "aol://2719:61-2-", "aol://2719:2-2-" or "aol://2719:21-2-" followed by
// `room_name` unchanged (spaces, case and all). They do not wait for the room.
void EnterRoom61(const std::string& room_name);
void EnterRoom2(const std::string& room_name);
void EnterRoom21(const std::string& room_name);

// Waits, letting events run, until the chat room's caption equals `room_name` with spaces and
// letter case aside, or an "America Online" dialog with an "OK" button is open; then presses
// space twice on the OK button of every such dialog found, one pass after another, until none
// is left. Both waits draw on the operation's one bound (aol/core/wait.h): once it is spent the
// operation ends and sends nothing more. Nothing is returned.
void WaitForRoom(const std::string& room_name);

}  // namespace idle
