#include "idle/apps/idle/operation_step.h"

#include "idle/apps/idle/step_watch.h"

namespace idle {

OperationRun RunOperation(const Operation& operation, const std::vector<Argument>& values,
                          CallClient& client) {
  if (operation.needs_client && !ClientWindowOpen()) return {NoClientOutcome(), std::nullopt};
  // Only an operation given a path reads or writes a file.
  bool files = false;
  for (const Parameter& parameter : operation.parameters) {
    files = files || parameter.kind == ParameterKind::kPath;
  }
  OperationRun run;
  {
    StepWatch watch(files);
    run.result = operation.run(Arguments(values));
    run.outcome = watch.Seen();
  }
  client.Settle();
  return run;
}

}  // namespace idle
