#pragma once
// Properties that the scenario file reader and writer must keep on any text, checked for the
// fuzz target and the tests.

#include <string>
#include <string_view>

namespace idle {

// Reads `text` as a scenario file and checks what the result must obey: a text that cannot be
// read gets one line of error, "LINE: ...", with a line of the text, that echoes nothing a
// terminal would act on; a scenario read is written as a file that reads back to the same
// scenario, and that file as the same text again. Gives the first property that fails,
// described in a line, or the empty text when all hold.
std::string CheckScenarioFileProperties(std::string_view text);

}  // namespace idle
