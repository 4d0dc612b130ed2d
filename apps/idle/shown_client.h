#pragma once
// The client the panel program shows, as the shell's commands reach it (shell_link.h): a step
// runner takes one line of the wire, runs its step on that client on the program's real clock
// as `idle session` runs a step on a client of its own (session.h), and gives the step's JSON
// objects as they come and then the step's end.

#include <functional>
#include <string>
#include <string_view>

#include "idle/apps/idle/shell_link.h"

namespace idle {

class SimWorld;

// Runs the step of `line`, the connection's step number `number` (from 1), handing each JSON
// object of it (one line, no line end) to `put_object` as it comes; gives its status and its plain
// output.
using ShownStepRunner =
    std::function<LinkedStep(std::size_t number, std::string_view line,
                             const std::function<void(const std::string&)>& put_object)>;

// The steps of the shell's commands on `world`'s client, which is installed, through one Session
// client for all connections, so that what one step did the next sees. A request (StepRequest)
// without a line number runs as `idle call`, `idle tree` or `idle snapshot` runs its step; one
// with a number as that line of `idle session`. A step ends once the client has handled every
// message it was sent, or at the wait bound when it hangs; the bound a request gives holds for
// its step alone.
ShownStepRunner ShownClientSteps(SimWorld& world);

}  // namespace idle
