// Idle mode rehearsed for a day and for four days on the virtual clock, and many steps at one
// time. Every chat line the room receives should cost the same however long the room's view
// already is, so that four days take about four times a day; every step the same however many
// wait before it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "idle/apps/idle/rehearsal.h"
#include "idle/apps/idle/rehearsal_script.h"

namespace idle {
namespace {

constexpr double kDay = 24 * 3600;

void BM_IdleModeRehearsed(benchmark::State& state) {
  std::string error;
  const auto steps = ParseRehearsalScript("0.5 type lunch; 1 click idle on", &error);
  RehearsalOptions options;
  options.until = static_cast<double>(state.range(0)) * kDay;
  std::size_t lines = 0;
  for (auto _ : state) {
    std::ostringstream out;
    RunRehearsal(*steps, options, out);
    lines = static_cast<std::size_t>(std::count(out.view().begin(), out.view().end(), '\n'));
  }
  state.counters["lines"] = static_cast<double>(lines);
}
// The rehearsal runs on a thread of its own (a stack with room for its steps): real time is its
// time.
BENCHMARK(BM_IdleModeRehearsed)
    ->ArgName("days")
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Many steps at one time, each a handler that waits with the later ones nested inside it:
// every step should cost the same however many came before, so that ten times the steps take
// about ten times as long.
void BM_StepsAtOneTime(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::string script;
  for (std::size_t i = 0; i < count; ++i) script += "1 click adv; ";
  script += "9 end";
  std::string error;
  const auto steps = ParseRehearsalScript(script, &error);
  RehearsalOptions options;
  for (auto _ : state) {
    std::ostringstream out;
    RunRehearsal(*steps, options, out);
    benchmark::DoNotOptimize(out.view().size());
  }
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_StepsAtOneTime)
    ->ArgName("steps")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
