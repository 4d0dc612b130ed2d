#pragma once
// A record of the client as one line of text, and back: the form in which a client that runs as
// a program of its own writes what it receives to a file, for others to read as it goes. Six
// fields separated by tabs: the time in seconds (three decimals), the kind ("chat", "sent-im",
// "received-im", "dialog", "keyword"), the room, who (the sender of a line or a received
// message, the recipient of a sent one), the text, and a sent message's outcome ("delivered",
// "ims-on", "ims-off", "refused"; empty for the other kinds). Inside a field a backslash, tab,
// CR or LF stands as \\, \t, \r or \n.

#include <optional>
#include <string>
#include <string_view>

#include "substitute/records.h"

namespace idle {

// The record's line, without its line end.
std::string RecordLine(const ClientEvent& event);

// The record a line holds; none for a line not made by RecordLine.
std::optional<ClientEvent> ParseRecordLine(std::string_view line);

}  // namespace idle
