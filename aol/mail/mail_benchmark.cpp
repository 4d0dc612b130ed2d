// What the mail lists cost on the simulated desktop with the substitute client: the scans over
// lists of 300, 1,200 and 3,000 items (a tenth of them duplicates), with their window calls
// as a multiple of one read of the list, listing 1,000 and 10,000 items, and one field read
// in lists of 100 to 10,000 items. The scans read the list once and decide in memory, so
// their calls grow with the list and its removals, never with its pairs.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "idle/aol/mail/mailbox.h"
#include "idle/aol/mail/saved_mail.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/platform/types.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// A mailbox whose page 1 holds `count` items, of which every tenth repeats the sender and the
// subject of the item five before it (under another date).
Scenario MailboxOf(int count) {
  Scenario scenario;
  scenario.mail.mailbox_open = true;
  scenario.mail.saved_mail_open = true;
  for (int i = 0; i < count; ++i) {
    const int k = i % 10 == 9 ? i - 5 : i;
    scenario.mail.new_mail.push_back(MailOf("05/" + std::to_string(i % 28 + 1) + "/99",
                                            "Sender" + std::to_string(k % 97),
                                            "Subject number " + std::to_string(k)));
  }
  scenario.mail.saved_mail = scenario.mail.new_mail;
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

// The window calls of one run of `work` on a fresh world of `count` items, as the trace
// counts them.
template <typename Work>
double WindowCalls(int count, Work work) {
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  SimulatedClient world(MailboxOf(count));
  TraceCapture trace;
  work();
  return static_cast<double>(trace.records().size());
}

// A scan's time and window calls, with its calls as a multiple of one read of the whole list
// of the same mailbox: the scans read the list once, then a few calls for each removal.
template <typename Work>
void Scan(benchmark::State& state, Work work, bool saved = false) {
  const int count = static_cast<int>(state.range(0));
  OnFreshMailbox(state, count, work);
  const double calls = WindowCalls(count, work);
  const double list_read =
      WindowCalls(count, [saved] { saved ? ReadSavedMailItems() : ReadMailPageItems(1); });
  state.counters["calls"] = calls;
  state.counters["list_reads"] = calls / list_read;
}

MemoryForm& Form() {
  static MemoryForm form(1, "idle", 0, 0, 0, 0);
  return form;
}

void BM_ReadMailPage1(benchmark::State& state) {
  Scan(state, [] { benchmark::DoNotOptimize(ReadMailPageItems(1)); });
}
void BM_RemoveDuplicateMail(benchmark::State& state) {
  Scan(state, [] { RemoveDuplicateMail(Form(), true); });
}
void BM_RemoveDuplicateSavedMail(benchmark::State& state) {
  Scan(
      state, [] { RemoveDuplicateSavedMail(Form(), true); }, true);
}
void BM_RemoveMatchingMail(benchmark::State& state) {
  Scan(state, [] { RemoveMatchingMail("sender3"); });
}
void BM_RemoveNonMatchingMail(benchmark::State& state) {
  Scan(state, [] { RemoveNonMatchingMail("sender3"); });
}
BENCHMARK(BM_ReadMailPage1)->Arg(300)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDuplicateMail)->Arg(300)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveDuplicateSavedMail)
    ->Arg(300)
    ->Arg(1200)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveMatchingMail)->Arg(300)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoveNonMatchingMail)->Arg(300)->Arg(1200)->Arg(3000)->Unit(benchmark::kMillisecond);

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
