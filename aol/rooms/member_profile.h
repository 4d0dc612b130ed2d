#pragma once
// A member's profile, read from the client's "Member Profile" window.

#include <string>

namespace idle {

// The text shown when the client answers that the member has no profile.
inline constexpr char kNoProfile[] = "< No Profile >";

// Opens the client's "Get a Member's Profile" window (the toolbar's tenth icon: Up, Up,
// Return), asks there for `screen_name`'s profile and gives the text of the "Member Profile"
// window's view as read when that window first stood there with its view; both windows are then
// closed, the profile's first. When the client answers with its "America Online" dialog
// instead (one already open counts), its "OK" button is pressed with the space key, the request
// window is closed and the result is kNoProfile; a profile window open beside the dialog stays.
// Every wait ends at the process-wide bound, one budget for the operation; then the result is
// "" and nothing further goes to the client.
std::string GetMemberProfile(const std::string& screen_name);

}  // namespace idle
