#pragma once
// The people list of the chat room that is open in the client: the entries' screen
// names read out of the client process's memory, their count, copies of the names into a list
// box or combo box of a form, and an entry's member window with its "ignore" check box, chosen
// by index or by screen name.
//
// The reading lets no events run and opens the client process for one call only: OpenProcess
// with 0xF0010 (STANDARD_RIGHTS_REQUIRED | PROCESS_VM_READ), not inherited, one
// ReadProcessMemory per field into zeroed buffers, CloseHandle on every way out. The count is
// taken once, so an entry that goes during the reading gives the name its reads yield (the
// empty name when they fail) and one that comes is not read.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "idle/platform/types.h"

namespace idle {

// Reads the names in list order, handing each with its index to `step`; the walk ends early
// when `step` gives false. Gives false when there is no chat room (nothing is read), true
// otherwise, also when the client process cannot be opened (no names) or the list is empty.
bool ReadRoomPeople(const std::function<bool(std::int32_t index, const std::string& name)>& step);
// All the names at once; nullopt when there is no chat room.
std::optional<std::vector<std::string>> ReadRoomPeople();

// The same for the chat room `room` (one of FindChatRooms), open or not topmost; nullopt when
// `room` is no chat room.
std::optional<std::vector<std::string>> ReadRoomPeopleIn(Hwnd room);

// LB_GETCOUNT of the room's people list; 0 without a chat room. Reads no memory.
std::int32_t CountRoomPeople();

// Appends the names to `list` (a list box), in list order, leaving out the user's own entry
// (its name equal to GetUserScreenName, letter case counting) unless `include_self` is -1.
// Nothing is cleared first.
void ListRoomPeople(ListControl& list, Truth include_self);
// The same into a combo box; then, unless there was no chat room, a combo box that holds any
// item (those it held before too) shows its item 0, also when the process could not be opened.
void ListRoomPeopleCombo(ListControl& combo, Truth include_self);

// The first "AOL Child" of the MDI area, in z-order, with an "_AOL_Checkbox", an "_AOL_Static",
// an "_AOL_Glyph" and two "_AOL_Icon" children; 0 when there is none.
Hwnd FindMemberWindow();

// Selects entry `index` (from 0) of the people list, double-clicks it so that the client opens
// the member window, clicks the window's check box once a pass until a pass reads it checked
// before its click, and closes the window. An index outside 0 to count - 1 does nothing. Each
// wait ends at the operation's bound (aol/core/wait.h); then nothing more is sent.
void ClickMemberCheckbox(std::int32_t index);

// ClickMemberCheckbox of the first entry whose name equals `screen_name`, letter case aside,
// and is not the user's own (GetUserScreenName, letter case counting); nothing without one.
void ClickMemberCheckboxByName(const std::string& screen_name);

}  // namespace idle
