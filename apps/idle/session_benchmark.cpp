// One step of a session against one `idle call` process, for the same operation: what a script
// saves by keeping one session open. Three ways, in the same run:
//   BM_CallProcess       the built `idle call OP` started and waited for, a client made for it;
//   BM_SessionCoProcess  a step written to the built `idle session --json` over a pipe and its
//                        object read back, as a co-process drives it;
//   BM_SessionStep       the step run in this process (Session::RunStep), the pipe left out.
// Each settles the client afterwards, as the commands do (on the virtual clock: no real wait).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "idle/apps/idle/call_client.h"
#include "idle/apps/idle/session.h"

extern char** environ;

namespace idle {
namespace {

const std::vector<std::string> kOperations[] = {{"GetUserScreenName"}, {"ListRoomPeople", "true"}};

const std::vector<std::string>& Operation(const benchmark::State& state) {
  return kOperations[state.range(0)];
}

std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

void BM_CallProcess(benchmark::State& state) {
  std::vector<std::string> words = {IDLE_PROGRAM, "call"};
  for (const std::string& word : Operation(state)) words.push_back(word);
  std::vector<char*> argv = Argv(words);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start idle");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("idle call failed");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

void BM_SessionCoProcess(benchmark::State& state) {
  int to_child[2], from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::vector<std::string> words = {IDLE_PROGRAM, "session", "--json"};
  std::vector<char*> argv = Argv(words);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    state.SkipWithError("cannot start idle");
    return;
  }
  posix_spawn_file_actions_destroy(&actions);
  close(to_child[0]);
  close(from_child[1]);
  std::string step;
  for (const std::string& word : Operation(state)) step += (step.empty() ? "" : " ") + word;
  step += '\n';
  std::string buffered;
  char chunk[4096];
  for (auto _ : state) {
    if (write(to_child[1], step.data(), step.size()) != static_cast<ssize_t>(step.size())) {
      state.SkipWithError("cannot write the step");
      break;
    }
    std::size_t end;
    while ((end = buffered.find('\n')) == std::string::npos) {
      const ssize_t n = read(from_child[0], chunk, sizeof chunk);
      if (n <= 0) break;
      buffered.append(chunk, static_cast<std::size_t>(n));
    }
    if (end == std::string::npos || buffered.find("\"outcome\":\"done\"") > end) {
      state.SkipWithError("the step was not done");
      break;
    }
    buffered.erase(0, end + 1);
  }
  close(to_child[1]);
  close(from_child[0]);
  waitpid(pid, nullptr, 0);
}

void BM_SessionStep(benchmark::State& state) {
  const std::unique_ptr<CallClient> client = OpenCallClient(std::nullopt);
  std::ostringstream out, err;
  Session session(*client, /*json=*/true, out, err);
  const std::vector<std::string>& words = Operation(state);
  for (auto _ : state) {
    if (session.RunStep(std::nullopt, words) != Outcome::kDone) {
      state.SkipWithError("the step was not done");
      break;
    }
    out.str("");
  }
}

BENCHMARK(BM_CallProcess)
    ->ArgName("op")
    ->DenseRange(0, 1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionCoProcess)
    ->ArgName("op")
    ->DenseRange(0, 1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SessionStep)
    ->ArgName("op")
    ->DenseRange(0, 1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
