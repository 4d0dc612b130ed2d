#pragma once
// `idle snapshot [--scenario FILE] [-o FILE]`: the client's state as the library's readers see
// it (snapshot.h), written as a scenario file (JSON, as --scenario reads it) to standard output
// or to FILE. It reads the substitute client of the scenario (default: the Lobby) here, the
// client that runs on Windows. Exit status (outcome.h) 0; 4 (partial) when the snapshot could
// not say all it saw (Snapshot::unwritten), with one line on `err` for each such thing (the rest
// is written); 3 (no client) with one line when no client runs (nothing is written); 1 when the
// output cannot be written; 2 with one line for a command line it cannot read or a scenario
// file that is not one.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "idle/apps/idle/outcome.h"

namespace idle {

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The snapshot of the client installed now: written into the file `path` when one is given,
// else put in *json. Its outcome: no client (nothing written), failed (the file could not be
// written, with the reason), partial (what the file could not say, each thing parted by "; ",
// and each a line of its own in *unwritten when given), or done.
StepOutcome SnapshotStep(const std::optional<std::string>& path, std::string* json,
                         std::vector<std::string>* unwritten = nullptr);

// The usage's part on `idle snapshot`.
std::string_view SnapshotUsage();

}  // namespace idle
