#pragma once
// The chat room that is open in the client: finding it, posting one line, and the screen name
// the user is signed on under.

#include <string>

#include "platform/types.h"

namespace idle {

// The first "AOL Child" of the client's MDI area, in z-order, that has "RICHCNTL",
// "_AOL_Listbox", "_AOL_Icon" and "_AOL_Static" children; 0 when there is none.
Hwnd FindChatRoom();

// Puts `line` into the room's input (its second "RICHCNTL"), replacing what was there, and
// presses Enter. Without a room nothing is posted.
void ChatSend(const std::string& line);

// The screen name of the signed-on window ("Welcome, NAME!"); "" when there is none.
std::string GetUserScreenName();

}  // namespace idle
