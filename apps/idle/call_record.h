#pragma once
// A record of the client as `idle call --show` prints it: the time in seconds with three
// decimals, the kind as the record files name it (chat, sent-im, window-opened, ...), then the
// fields that the event fills, each as NAME="VALUE" in the program's text (UTF-8), a backslash,
// double quote, tab, CR or LF in a value written as \\, \", \t, \r or \n.

#include <string>

#include "substitute/records.h"

namespace idle {

// The line of `event`, without a line end; its texts are the client's, in the code page.
std::string CallRecordLine(const ClientEvent& event);

}  // namespace idle
