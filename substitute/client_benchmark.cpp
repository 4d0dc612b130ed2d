// The substitute client of a scenario of many open rooms on the simulated desktop: started,
// its rooms walked one after another as the library's lookups walk them (FindWindowExA after
// the last one found), and stopped. Each step should cost in proportion to the rooms, so that
// twice the rooms take about twice as long.

#include <benchmark/benchmark.h>

#include <string>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"

namespace idle {
namespace {

Scenario WithRooms(int count) {
  Scenario scenario;
  for (int i = 0; i < count; ++i) {
    scenario.rooms.push_back({"Room " + std::to_string(i), {"Person " + std::to_string(i)}});
  }
  return scenario;
}

void BM_ClientOfManyRooms(benchmark::State& state) {
  const Scenario scenario = WithRooms(static_cast<int>(state.range(0)));
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  for (auto _ : state) {
    SimWorld world(scenario);
    const Hwnd area = FindWindowExA(FindWindowA("AOL Frame25", nullptr), 0, "MDIClient", nullptr);
    int rooms = 0;
    for (Hwnd room = 0; (room = FindWindowExA(area, room, "AOL Child", nullptr)) != 0;) ++rooms;
    benchmark::DoNotOptimize(rooms);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ClientOfManyRooms)
    ->ArgName("rooms")
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
