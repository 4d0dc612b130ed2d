#pragma once
// `idle session [--scenario FILE] [--json] [--wait-limit SECONDS] [STEPS]`: the steps of a file,
// or of standard input, run one by one against one client (session.h). The exit status is the
// gravest outcome of its steps (outcome.h); 2 with one line on `err` for a command line, a
// scenario file or a file of steps that cannot be read; 1 when the output cannot be written or
// the steps cannot be read to their end.

#include <iosfwd>
#include <string>
#include <vector>

namespace idle {

// `args` are the words after "session"; `in` is standard input, for the steps without STEPS.
int SessionCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace idle
