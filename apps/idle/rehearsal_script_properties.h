#pragma once
// Properties that the rehearsal script parser must keep on any script, checked for the fuzz
// target and the tests.

#include <string>
#include <string_view>

namespace idle {

// Parses `script` and checks what the result must obey: a script that cannot be read gets one
// short line of error that echoes nothing a terminal would act on; one that can has a step for
// each of its steps, in order of time and within the times a rehearsal takes, each click on a
// caption of the panel, and written back as a script it reads as the same steps; and a file of
// the same steps, a line each, reads as it does. Gives the first property that fails,
// described in a line, or the empty text when all hold.
std::string CheckRehearsalScriptProperties(std::string_view script);

}  // namespace idle
