// How long a command takes from its start to its end, against a plain C++ program of a line
// and, where it is installed, xdotool asking the display one thing: `idle --version`,
// `idle call MirrorText` and, for the cost of what the commands no longer load, the panel
// program's `--version` (Qt, the X libraries and the sound libraries). Each run starts the
// program anew and waits for it, timed by the wall clock (the waiting side spends no CPU).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Starts the program with its output to /dev/null and waits; false when it did not end with 0.
bool RunOnce(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Spawn(benchmark::State& state, std::vector<std::string> command) {
  for (auto _ : state) {
    if (!RunOnce(command)) {
      state.SkipWithError(("cannot run " + command[0]).c_str());
      return;
    }
  }
}

const std::string kIdle = IDLE_PROGRAM;
const std::string kPanel = IDLE_PANEL_PROGRAM_PATH;

void BM_PlainProgram(benchmark::State& state) { Spawn(state, {IDLE_PLAIN_PROGRAM}); }
void BM_IdleVersion(benchmark::State& state) { Spawn(state, {kIdle, "--version"}); }
void BM_IdleCall(benchmark::State& state) { Spawn(state, {kIdle, "call", "MirrorText", "abc"}); }
void BM_PanelProgramVersion(benchmark::State& state) { Spawn(state, {kPanel, "--version"}); }
void BM_Xdotool(benchmark::State& state) {
  if (access("/usr/bin/xdotool", X_OK) != 0 || std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no xdotool, or no display for it");
    return;
  }
  Spawn(state, {"/usr/bin/xdotool", "getmouselocation"});
}

BENCHMARK(BM_PlainProgram)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_IdleVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_IdleCall)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_PanelProgramVersion)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Xdotool)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
