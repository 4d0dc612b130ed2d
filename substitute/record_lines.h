#pragma once
// A record of the client as one line of text, and back: the one form in which the client's
// record is written, by `idle call --show` and by a client that runs as a program of its own
// into its record file, for others to read as it goes. A line is the time in seconds (three
// decimals), the kind ("chat", "sent-im", "received-im", "dialog", "keyword", "room-entry",
// "member-checkbox", "dialog-dismissed", "window-opened", "window-closed", "sent-mail",
// "removed-mail", "menu-command", "checkbox-click", "mail-preferences", "profile-request",
// "closed"), then the event's fields that are not empty, each as ` NAME="VALUE"`, in the order
// room, who, class, subject, text, how, outcome. A value is UTF-8, written as the trace writes
// texts: a double quote, backslash, tab, CR or LF as \", \\, \t, \r or \n, another control
// character as \xHH. The outcome is given for the kinds that have one: a sent message
// ("delivered", "ims-on", "ims-off", "refused"), a room link ("entered", "created", "full",
// "refused") and a sent mail ("delivered", "refused").

#include <optional>
#include <string>
#include <string_view>

#include "idle/substitute/records.h"

namespace idle {

// The record's line, without its line end. The event's texts are the client's, in the code
// page; the line has them in UTF-8.
std::string RecordLine(const ClientEvent& event);

// The record a line holds, its texts in UTF-8 as the line has them; none for a line not made
// by RecordLine.
std::optional<ClientEvent> ParseRecordLine(std::string_view line);

}  // namespace idle
