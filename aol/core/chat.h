#pragma once
// The chat room that is open in the client: finding it, posting one line or a text of many,
// and the screen name the user is signed on under.

#include <string>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// The first "AOL Child" of the client's MDI area, in z-order, that has "RICHCNTL",
// "_AOL_Listbox", "_AOL_Icon" and "_AOL_Static" children; 0 when there is none.
Hwnd FindChatRoom();
// Whether `window` has the four children of a chat room, as FindChatRoom tests each.
bool IsChatRoom(Hwnd window);
// Every chat room of the MDI area, in z-order (the first is FindChatRoom's).
std::vector<Hwnd> FindChatRooms();

// Puts `line` into the room's input (its second "RICHCNTL"), replacing what was there, and
// presses Enter. Without a room nothing is posted.
void ChatSend(const std::string& line);

// Posts a text of several lines (the line model of text/text_utils.h) one line at a time, with
// pauses that keep the room from being flooded: a line of more than 3 characters goes out cut to
// its first 92, followed by a pause of 1 second; shorter lines are skipped. Every fourth line of
// the text, sent or skipped, is followed by a pause of 0 seconds. Events run in the pauses.
// Without a room, or with the empty text, nothing is posted and nothing waits.
void ChatSendLines(const std::string& text);

// The screen name of the signed-on window ("Welcome, NAME!"); "" when there is none.
std::string GetUserScreenName();

}  // namespace idle
