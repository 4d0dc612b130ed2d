// substitute.exe: the substitute client as a Windows program of its own. Its windows are real
// windows of the classes the library looks for, in a process of its own with its own message
// loop, so that the library (and idle.exe) can be tried on Windows without the real client.
// It writes what it receives to a record file as it goes, one line a record (RecordLine, the
// form `idle call --show` prints, in UTF-8), flushed at once,
// and shows it in a pane of its own (a process of its own, received_pane.h). Its windows are
// laid out for a person to watch (client_layout.h). It ends when its frame is closed or when
// its thread gets WM_QUIT.

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "idle/apps/substitute/client_layout.h"
#include "idle/apps/substitute/received_pane.h"
#include "idle/platform/clock.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/win32/codepage_win32.h"
#include "idle/platform/win32/console_win32.h"
#include "idle/platform/win32/desktop_win32.h"
#include "idle/platform/win32/host_win32.h"
#include "idle/substitute/record_lines.h"
#include "idle/substitute/scenario_file.h"
#include "idle/substitute/scenarios.h"
// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace {

constexpr char kUsage[] =
    "usage: substitute [--scenario NAME|FILE] [--screen-name NAME] [--record FILE]\n"
    "  --scenario NAME     the client's state at start, one of:%s (default Lobby)\n"
    "  --scenario FILE     the client's state as a scenario file describes it\n"
    "  --screen-name NAME  the user's screen name (default Guest, or the file's)\n"
    "  --record FILE       write each thing the client receives to FILE, a line each,\n"
    "                      as idle call --show prints it: SECONDS KIND NAME=\"VALUE\"...\n";

struct Options {
  std::string scenario = "Lobby";
  std::optional<std::string> screen_name;  // in place of the scenario's
  std::string record;
};

void PrintUsage(std::FILE* to) {
  std::string names;
  for (const std::string& name : idle::ScenarioNames()) names += " " + name;
  std::fprintf(to, kUsage, names.c_str());
}

// The options, or false (with a message) for a command line it does not take. The arguments
// are in the code page, as the client's texts are.
bool ParseOptions(const std::vector<std::string>& args, Options* options, bool* help) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      *help = true;
      return true;
    }
    std::string* value = arg == "--scenario"      ? &options->scenario
                         : arg == "--screen-name" ? &options->screen_name.emplace()
                         : arg == "--record"      ? &options->record
                                                  : nullptr;
    if (value == nullptr || i + 1 == args.size()) {
      std::fprintf(stderr, "substitute: %s %s\n", value ? "no value for" : "no such option",
                   arg.c_str());
      return false;
    }
    *value = args[++i];
  }
  return true;
}

// This program's path, which the pane runs again.
std::string ProgramPath() {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], idle::kReceivedPaneFlag) == 0) {
    return idle::RunReceivedPane(argv[2]);
  }
  // A program of the GUI subsystem has no console: one started from a console writes its
  // messages to that console.
  idle::UseParentConsole();
  Options options;
  bool help = false;
  if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &help)) {
    PrintUsage(stderr);
    return 2;
  }
  if (help) {
    PrintUsage(stdout);
    return 0;
  }
  // The system's code page before the scenario, whose file holds UTF-8 for the client's texts.
  idle::Win32CodePage code_page;
  idle::ScopedCodePage installed_code_page(&code_page);
  // A name of the program's own scenarios, or else a file's (whose name is in the code page).
  std::optional<idle::Scenario> scenario = idle::ScenarioNamed(options.scenario);
  if (!scenario) {
    std::string error;
    scenario = idle::LoadScenarioFile(idle::AnsiToUtf8(options.scenario), &error);
    if (!scenario) {
      std::fprintf(stderr, "substitute: %s\n", idle::Utf8ToAnsi(error).c_str());
      return 2;
    }
  }
  if (options.screen_name) scenario->screen_name = *options.screen_name;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> record(nullptr, &std::fclose);
  if (!options.record.empty()) {
    record.reset(std::fopen(options.record.c_str(), "wb"));
    if (record == nullptr) {
      std::fprintf(stderr, "substitute: cannot write %s\n", options.record.c_str());
      return 1;
    }
  }

  idle::Win32MessageQueue queue;
  idle::ClientLayout layout;
  idle::Win32Host host;
  host.SetLayout(&layout);
  idle::ReceivedPane pane(ProgramPath());
  std::unique_ptr<idle::SubstituteClient> client = idle::StartScenario(host, *scenario);
  layout.FitFrame(client->frame());
  client->AddObserver(
      [&pane](const idle::ClientEvent& event) { pane.Show(idle::RecordLine(event)); });
  if (record != nullptr) {
    client->AddObserver([file = record.get()](const idle::ClientEvent& event) {
      const std::string line = idle::RecordLine(event) + "\n";
      std::fwrite(line.data(), 1, line.size(), file);
      std::fflush(file);
    });
  }

  // The message loop: the pump sleeps in the queue until a message comes or a timer is due.
  while (client->frame() != 0 && !queue.quit_received()) {
    idle::DoEvents();
    if (client->frame() == 0 || queue.quit_received()) break;
    idle::WaitUntil(idle::ProgramClock().Now() + 3600);
  }
  client.reset();  // closes the windows left open
  return queue.quit_received() ? queue.exit_code() : 0;
}
