#pragma once
// `idle call [--scenario FILE | --own-client] [--show] [--wait-limit SECONDS] OP ARG...` and
// `idle call --list`: one library operation from the shell, run against the client
// (call_client.h), or on Linux, while the panel program runs and neither option is given,
// against the client it shows (shell_link.h); its result printed as ResultText gives it and,
// with --show, the client's record after it. --list prints every
// operation with its parameters and their kinds.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace idle {

// `args` are the words after "call". Gives the exit status of the outcome (outcome.h): 0 done,
// 1 failed (a file, or the output, could not be written), 2 a command line that cannot be read,
// 3 ran out or no client; each but done with one line on `err`.
int CallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The usage's part on `idle call`.
std::string_view CallUsage();

// The listing of --list: a line per operation, "OP PARAMETER..." and then each parameter's
// kind and the result's, and a footer on what is left out.
std::string OperationListing();

}  // namespace idle
