#pragma once
// Why the system's last call failed, in the system's own words: the text of errno here, of
// GetLastError on Windows. The calls of System (system.h) that give FALSE leave the reason of
// their failure there; read it straight after the call, before any other.

#include <string>

namespace idle {

// The reason as one line without a final stop, such as "No space left on device".
std::string SystemErrorText();

}  // namespace idle
