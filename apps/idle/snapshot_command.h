#pragma once
// `idle snapshot [--scenario FILE] [-o FILE]`: the client's state as the library's readers see
// it (snapshot.h), written as a scenario file (JSON, as --scenario reads it) to standard output
// or to FILE. It reads the substitute client of the scenario (default: the Lobby) here, the
// client that runs on Windows. Exit status 0; 4 (partial) when the snapshot could not say all
// it saw (Snapshot::unwritten), with one line on `err` for each such thing, the rest written;
// 1 with one line on `err` when no client runs (nothing is written) or the output cannot be
// written; 2 with one line for a command line it cannot read or a scenario file that is not
// one.

#include <iosfwd>
#include <string>
#include <vector>

namespace idle {

int RunSnapshot(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace idle
