// What the mail lists cost on the simulated desktop with the substitute client: the duplicate
// scan over lists of 100 and 1,000 items (a tenth of them duplicates), listing 1,000 and 10,000
// items, and one field read in lists of 100 to 10,000 items. The scan compares every pair, so
// it grows with the square of the list; what must not grow is the cost of each read, which
// the per-pair, per-item and per-read times show.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "aol/mail/mailbox.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/types.h"
#include "testing/simulated_client.h"

namespace idle {
namespace {

// A mailbox whose page 1 holds `count` items, of which every tenth repeats the sender and the
// subject of the item five before it (under another date).
Scenario MailboxOf(int count) {
  Scenario scenario;
  scenario.mail.mailbox_open = true;
  for (int i = 0; i < count; ++i) {
    const int k = i % 10 == 9 ? i - 5 : i;
    scenario.mail.new_mail.push_back(MailOf("05/" + std::to_string(i % 28 + 1) + "/99",
                                            "Sender" + std::to_string(k % 97),
                                            "Subject number " + std::to_string(k)));
  }
  return scenario;
}

// Times one run of `work` per iteration on a fresh world of `count` items.
template <typename Work>
void OnFreshMailbox(benchmark::State& state, int count, Work work) {
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  const Scenario scenario = MailboxOf(count);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<SimulatedClient>(scenario);
    state.ResumeTiming();
    work();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
}

void BM_RemoveDuplicateMail(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MemoryForm form(1, "idle", 0, 0, 0, 0);
  OnFreshMailbox(state, count, [&] { RemoveDuplicateMail(form, false); });
  if (CountMailPage1() != 0) state.SkipWithError("the world outlived its run");
  const double pairs = static_cast<double>(count) * (count - 1) / 2;
  state.counters["per_pair"] = benchmark::Counter(
      pairs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveDuplicateMail)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ListMailPage1(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::size_t listed = 0;
  OnFreshMailbox(state, count, [&] {
    MemoryListControl list;
    ListMailPage1(list);
    listed = list.items().size();
  });
  if (listed != static_cast<std::size_t>(count)) state.SkipWithError("not every item was listed");
  state.counters["per_item"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ListMailPage1)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One read of a field in the middle of the list.
void BM_GetMailField3(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  SimulatedClient world(MailboxOf(count));
  for (auto _ : state) benchmark::DoNotOptimize(GetMailField3(count / 2));
}
BENCHMARK(BM_GetMailField3)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
