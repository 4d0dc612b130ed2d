// Idle mode rehearsed for a day and for four days on the virtual clock. Every chat line the room
// receives should cost the same however long the room's view already is, so that four days
// take about four times a day.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "apps/idle/rehearsal.h"
#include "apps/idle/rehearsal_script.h"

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
BENCHMARK(BM_IdleModeRehearsed)->ArgName("days")->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
