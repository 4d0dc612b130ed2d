#include "idle/apps/idle/command_line.h"

#include <istream>
#include <ostream>

#include "idle/apps/idle/call_command.h"
#include "idle/apps/idle/command_options.h"
#include "idle/apps/idle/command_output.h"
#include "idle/apps/idle/decorate_command.h"
#include "idle/apps/idle/outcome.h"
#include "idle/apps/idle/rehearsal.h"
#include "idle/apps/idle/session_command.h"
#include "idle/apps/idle/snapshot_command.h"
#include "idle/apps/idle/tree_command.h"
#include "idle/apps/operations/quoted.h"
#include "idle/panel/form2.h"
#include "idle/platform/codepage.h"
#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

constexpr char kVersion[] = "idle 1.00 (dezerevivi)\n";
// A single word of script, its steps in rising time. It is also quoted in the notice on the error
// stream, so it has to stay on one line. Idle lasts from 0.5 to 130.5, that is 130 seconds, and
// the end at 200 closes the run long before the default limit of 3600.
constexpr char kDemoScript[] = "0.5 click idle on; 130.5 click idle off; 200 end";

// The panel program's options: the client it shows, as the rehearsal takes them.
constexpr OptionSpec kPanelOptions[] = {
    {"--scenario", "FILE"}, {"--screen-name", "NAME"}, {"--no-room", ""}, {"--no-client", ""}};

bool IsPanelOption(const std::string& word) {
  const std::string name = word.substr(0, word.find('='));
  for (const OptionSpec& spec : kPanelOptions) {
    if (spec.name == name) return true;
  }
  return false;
}

// The separator goes in front of a caption once something has been collected, so two captions A
// and B give "A, B" with no comma at either end.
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
         "usage: idle [OPTION]...           show the panel beside the client (needs a display;\n"
         "                                  without one, rehearses a short script instead); its\n"
         "                                  OPTIONs say which client, as the rehearsal's do: the\n"
         "                                  four below from --scenario to --no-client (on\n"
         "                                  Windows the panel drives the real client)\n"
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
         "       idle call [--scenario FILE | --own-client] [--show] [--wait-limit SECONDS] OP "
         "ARG...\n"
         "                                  run one library operation on the client and print\n"
         "                                  its result; --show prints the client's record after\n"
         "                                  it, --scenario the client of a scenario file, and\n"
         "                                  a --wait-limit bounds its waits (default 30 s)\n"
         "       idle call --list           the operations, their arguments and results\n"
         "       idle session [--scenario FILE | --own-client] [--json] [--wait-limit SECONDS] "
         "[STEPS]\n"
         "                                  run the steps of STEPS (or standard input), one a\n"
         "                                  line, against one client; a step is OP ARG... as a\n"
         "                                  shell writes words, or tree [--all], snapshot [FILE],\n"
         "                                  record, wait SECONDS, limit SECONDS; --json writes\n"
         "                                  one JSON object a step\n"
         "       idle tree [--scenario FILE | --own-client] [--all]\n"
         "                                  the client's windows, one a line, indented by depth:\n"
         "                                  handle, class, caption, process, control text,\n"
         "                                  list items, check state (all: every top-level\n"
         "                                  window, not only the client's)\n"
         "       idle snapshot [--scenario FILE | --own-client] [-o FILE]\n"
         "                                  what the library reads of the client's state, as a\n"
         "                                  scenario file, on standard output or into FILE\n"
         "                                  (tree and snapshot run against the scenario's\n"
         "                                  client, by default the Lobby). While the panel\n"
         "                                  program runs, call, tree and snapshot work on the\n"
         "                                  client it shows, unless --scenario or --own-client\n"
         "                                  is given\n"
         "       idle COMMAND --help        the help of call, session, tree or snapshot\n"
         "       idle --version             the version\n"
         "       idle --help, idle -h       this text\n"
         "Options take their value as --option VALUE or --option=VALUE, and come before the\n"
         "operation: every word after it is one of its arguments.\n"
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
         "\n" +
         std::string(OutcomeUsage());
}

std::optional<Scenario> PanelScenario(const std::vector<std::string>& args, std::string* error) {
  const auto options = ReadCommandOptions("idle", args, kPanelOptions, error);
  if (!options) return std::nullopt;
  if (options->help || !options->operands.empty()) {
    *error =
        "the panel takes --scenario FILE, --screen-name NAME, --no-room and --no-client, "
        "not " +
        Quoted(options->help ? "--help" : options->operands[0]);
    return std::nullopt;
  }
  Scenario scenario = Scenario::Lobby();
  if (const auto file = options->Value("--scenario")) {
    auto read = LoadScenarioFile(*file, error);
    if (!read) return std::nullopt;
    scenario = std::move(*read);
  }
  if (const auto name = options->Value("--screen-name")) scenario.screen_name = Utf8ToAnsi(*name);
  if (options->Has("--no-room")) scenario.rooms.clear();
  if (options->Has("--no-client")) scenario.client_running = false;
  return scenario;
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
  if (IsPanelOption(command)) {
    // The panel of a client of the user's choosing; without a display, its rehearsal.
    std::string error;
    if (!PanelScenario(args, &error)) {
      err << "idle: " << error << "\n";
      return 2;
    }
#ifdef _WIN32
    err << "idle: the panel drives the client that runs on this desktop; --scenario,\n"
           "--screen-name, --no-room and --no-client are for the rehearsal and the commands\n";
    return std::nullopt;
#else
    if (has_display()) return std::nullopt;
    err << "idle: no display to show the panel on; rehearsing \"" << kDemoScript << "\" instead\n";
    std::vector<std::string> rehearsal = {kDemoScript};
    rehearsal.insert(rehearsal.end(), args.begin(), args.end());
    return RehearseCommand(rehearsal, out, err);
#endif
  }
  if (command == "--decorate") return RunDecorate(rest, in, out, err);
  if (command == "--rehearse") return RehearseCommand(rest, out, err);
  if (command == "--rehearse-file") return RehearseFileCommand(rest, in, out, err);
  if (command == "call") return CallCommand(rest, out, err);
  if (command == "session") return SessionCommand(rest, in, out, err);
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
