#include "apps/idle/command_line.h"

#include <istream>
#include <ostream>

#include "apps/idle/call_command.h"
#include "apps/idle/command_output.h"
#include "apps/idle/decorate_command.h"
#include "apps/idle/rehearsal.h"
#include "apps/idle/snapshot_command.h"
#include "apps/idle/tree_command.h"
#include "apps/operations/quoted.h"
#include "panel/form2.h"

namespace idle {
namespace {

constexpr char kVersion[] = "idle 1.00 (dezerevivi)\n";
constexpr char kDemoScript[] = "0.5 click idle on; 130.5 click idle off; 200 end";

std::string ButtonCaptions() {
  std::string captions;
  for (const std::string_view caption : Form2ButtonCaptions()) {
    if (!captions.empty()) captions += ", ";
    captions += caption;
  }
  return captions;
}

}  // namespace

std::string UsageText() {
  return std::string() +
         "usage: idle                       show the panel beside the client (needs a display;\n"
         "                                  without one, rehearses a short script instead)\n"
         "       idle --rehearse SCRIPT [OPTION]...\n"
         "                                  run the panel headless against the substitute client\n"
         "                                  and print what the client got: time, kind, text\n"
         "         --scenario FILE          the client as a scenario file describes it (default:\n"
         "                                  signed on in the room Lobby); the three options\n"
         "                                  below change what the file says\n"
         "         --screen-name NAME       the user signed on (default Guest, or the file's)\n"
         "         --no-room                no chat room open\n"
         "         --no-client              no client running\n"
         "         --until SECONDS          when the rehearsal ends (default 3600)\n"
         "         --real-clock             in real time, to watch it live\n"
         "       idle --rehearse-file FILE [OPTION]...\n"
         "                                  the same with the script read from FILE (- for\n"
         "                                  standard input), for scripts of any length\n"
         "       idle --decorate NAME       decorate standard input for chat\n"
         "       idle --decorate list       the names of the decorations\n"
         "       idle call [--scenario FILE | --own-client] [--show] OP ARG...\n"
         "                                  run one library operation on the client and print\n"
         "                                  its result; --show prints the client's record after\n"
         "                                  it, --scenario the client of a scenario file\n"
         "       idle call --list           the operations, their arguments and results\n"
         "       idle tree [--scenario FILE | --own-client] [--all]\n"
         "                                  the client's windows, one a line, indented by depth:\n"
         "                                  handle, class, caption, process, control text,\n"
         "                                  list items, check state (all: every top-level\n"
         "                                  window, not only the client's)\n"
         "       idle snapshot [--scenario FILE | --own-client] [-o FILE]\n"
         "                                  what the library reads of the client's state, as a\n"
         "                                  scenario file, on standard output or into FILE\n"
         "                                  (tree and snapshot run against the scenario's\n"
         "                                  client, by default the Lobby; status 1 when no\n"
         "                                  client runs). While the panel program runs, call,\n"
         "                                  tree and snapshot work on the client it shows,\n"
         "                                  unless --scenario or --own-client is given\n"
         "       idle --version             the version\n"
         "       idle --help, idle -h       this text\n"
         "\n"
         "SCRIPT   steps \"SECONDS ACTION\" separated by \";\" (in a FILE also by line ends),\n"
         "         in order of time; ACTION is\n"
         "         click CAPTION (" +
         ButtonCaptions() +
         "),\n"
         "         type TEXT or end; for instance\n"
         "         \"0 type lunch; 0.5 click idle on; 200 click idle off; 300 end\"\n"
         "SECONDS  " +
         kRehearsalSecondsForm +
         "\n"
         "\n"
         "IDLE_TRACE=1 in the environment writes every call to the window system, files,\n"
         "settings and sound to standard error (1, true, yes, on; 0, false, no, off).\n"
         "\n"
         "Exit status: 0 done; 1 a read or write failed; 2 a command line that cannot be read.\n";
}

std::optional<int> RunCommandLine(const std::vector<std::string>& args,
                                  const std::function<bool()>& has_display, std::istream& in,
                                  std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    if (has_display()) return std::nullopt;
    err << "idle: no display to show the panel on; rehearsing \"" << kDemoScript << "\" instead\n";
    return RehearseCommand({kDemoScript}, out, err);
  }
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--decorate") return RunDecorate(rest, in, out, err);
  if (command == "--rehearse") return RehearseCommand(rest, out, err);
  if (command == "--rehearse-file") return RehearseFileCommand(rest, in, out, err);
  if (command == "call") return CallCommand(rest, out, err);
  if (command == "tree") return RunTree(rest, out, err);
  if (command == "snapshot") return RunSnapshot(rest, out, err);
  const bool version = command == "--version";
  if (!version && command != "--help" && command != "-h") {
    err << "idle: unknown option " << Quoted(command) << " (idle --help lists the options)\n";
    return 2;
  }
  if (!rest.empty()) {
    err << "idle: " << command << " takes nothing more, not " << Quoted(rest[0]) << "\n";
    return 2;
  }
  return WriteOutput(out, err, version ? kVersion : UsageText());
}

}  // namespace idle
