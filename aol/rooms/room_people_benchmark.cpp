// What reading a room's people list out of the client's memory costs on the simulated desktop:
// a full room (23 people with the user) and lists of 100 and 1,000 entries. The time per entry
// ("per_entry", in seconds) should stay the same as the list grows: each entry is one list
// message and two memory reads, and nothing is done again for the entries before it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "idle/aol/rooms/room_people.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// The user "Tovi" and entries - 1 others, in one room.
Scenario RoomOf(int entries) {
  std::vector<std::string> people;
  for (int i = 1; i < entries; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, "Member%04d", i);
    people.push_back(name);
  }
  Scenario s;
  s.screen_name = "Tovi";
  s.rooms = {{"Den", people}};
  return s;
}

void BM_ReadRoomPeople(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  SimulatedClient world(RoomOf(entries), ClientTime::kVirtual);
  for (auto _ : state) {
    std::optional<std::vector<std::string>> names = ReadRoomPeople();
    if (!names || names->size() != static_cast<std::size_t>(entries)) {
      state.SkipWithError("the room did not read whole");
      break;
    }
    benchmark::DoNotOptimize(names);
  }
  state.counters["entries"] = entries;
  state.counters["per_entry"] = benchmark::Counter(
      entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadRoomPeople)
    ->Arg(23)
    ->Arg(100)
    ->Arg(1000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
