// What a wait costs on the real clock: the CPU time of a Pause against a loop that polls the
// clock for the same time, and of a polling wait for a window that never comes until its
// operation's budget is spent; and how late an event that arrives during a Pause is handled.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

constexpr int kPauseSeconds = 3;

void BM_PauseOnRealClock(benchmark::State& state) {
  for (auto _ : state) Pause(kPauseSeconds);
}
BENCHMARK(BM_PauseOnRealClock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusyLoopOnRealClock(benchmark::State& state) {
  Clock& clock = ProgramClock();
  for (auto _ : state) {
    const double end = clock.Now() + kPauseSeconds;
    while (clock.Now() < end) benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BusyLoopOnRealClock)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A client operation whose two waits find nothing: together they last the one budget, and the
// polling in between sleeps.
void BM_OperationWaitsOutItsBudgetOnRealClock(benchmark::State& state) {
  const double limit = WaitLimit();
  SetWaitLimit(kPauseSeconds);
  for (auto _ : state) {
    ClientOperation operation;
    WaitFor([] { return false; });
    WaitFor([] { return false; });
  }
  SetWaitLimit(limit);
}
BENCHMARK(BM_OperationWaitsOutItsBudgetOnRealClock)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A timer that falls due in the middle of a Pause: how long after its instant it runs.
void BM_TimerLatencyDuringPause(benchmark::State& state) {
  Clock& clock = ProgramClock();
  double total_delay = 0, worst = 0;
  int events = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      const double due = clock.Now() + 0.1 + 0.037 * i;
      StartTimer(due, [&, due] {
        const double delay = clock.Now() - due;
        total_delay += delay;
        worst = std::max(worst, delay);
        ++events;
      });
    }
    Pause(1);
  }
  state.counters["mean_delay_ms"] = events ? 1000 * total_delay / events : 0;
  state.counters["worst_delay_ms"] = 1000 * worst;
}
BENCHMARK(BM_TimerLatencyDuringPause)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// An event that another thread hands in (as a toolkit's input would arrive) during a Pause.
class ExternalSource : public EventSource {
 public:
  bool RunPending() override {
    if (!pending_.exchange(false)) return false;
    const auto delay = std::chrono::steady_clock::now() - arrived_.load();
    const double ms = std::chrono::duration<double, std::milli>(delay).count();
    total_ms_ += ms;
    worst_ms_ = std::max(worst_ms_, ms);
    ++handled_;
    return true;
  }
  bool HasPending() const override { return pending_.load(); }
  void Arrive() {
    arrived_.store(std::chrono::steady_clock::now());
    pending_.store(true);
    WakeEventPump();
  }
  double total_ms_ = 0, worst_ms_ = 0;
  int handled_ = 0;

 private:
  std::atomic<bool> pending_{false};
  std::atomic<std::chrono::steady_clock::time_point> arrived_{};
};

void BM_ExternalEventLatencyDuringPause(benchmark::State& state) {
  ExternalSource source;
  AddEventSource(&source);
  for (auto _ : state) {
    std::thread sender([&] {
      for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(83));
        source.Arrive();
      }
    });
    Pause(2);
    sender.join();
  }
  RemoveEventSource(&source);
  state.counters["events"] = source.handled_;
  state.counters["mean_delay_ms"] = source.handled_ ? source.total_ms_ / source.handled_ : 0;
  state.counters["worst_delay_ms"] = source.worst_ms_;
}
BENCHMARK(BM_ExternalEventLatencyDuringPause)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
