#pragma once
// One operation of the table run as a step of a command (call, session), against the client
// installed (call_client.h), with its outcome (outcome.h).

#include <optional>
#include <vector>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/operations/operations.h"

namespace idle {

struct OperationRun {
  StepOutcome outcome;
  std::optional<Result> result;  // nullopt when it did not run
};

// Runs `operation` on `values`: an operation that needs the client does not run when no
// client window is open at the start (no client); another runs, watched for a wait that runs
// out and a file that cannot be read or written (StepWatch), and then the client settles.
OperationRun RunOperation(const Operation& operation, const std::vector<Argument>& values,
                          CallClient& client);

}  // namespace idle
