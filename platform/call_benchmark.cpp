// What a call of the call layer costs when nothing watches the calls, against a backend that
// answers at once: a call without texts, a message, and a call that converts a text. The first
// benchmark is the floor: the same call made straight on the backend, one virtual call. The
// last two are the same calls while a call observer is registered (through the tracing
// backend, no record written).

#include <benchmark/benchmark.h>

#include <cstring>

#include "idle/platform/api.h"
#include "idle/platform/call_watch.h"
#include "idle/platform/desktop.h"
#include "idle/platform/empty_desktop.h"

namespace idle {
namespace {

class QuickDesktop final : public EmptyDesktop {
 public:
  BOOL IsWindow(Hwnd hwnd) override { return hwnd == 1; }
  LRESULT SendMessageA(Hwnd hwnd, UINT, WPARAM, LPARAM) override { return hwnd == 1; }
  int GetWindowTextA(Hwnd, char* buffer, int max_count) override {
    if (max_count < 6) return 0;
    std::memcpy(buffer, "Lobby", 6);
    return 5;
  }
};

void BM_BackendIsWindow(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  Desktop* backend = InstalledDesktop();
  for (auto _ : state) benchmark::DoNotOptimize(backend->IsWindow(1));
}
BENCHMARK(BM_BackendIsWindow);

void BM_IsWindow(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  for (auto _ : state) benchmark::DoNotOptimize(IsWindow(1));
}
BENCHMARK(BM_IsWindow);

void BM_SendMessageWithoutText(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(1, BM_GETCHECK, 0, 0));
}
BENCHMARK(BM_SendMessageWithoutText);

void BM_GetWindowText(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  char buffer[32];
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetWindowTextA(1, buffer, sizeof buffer));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GetWindowText);

// Counts the messages, as the fault soak's check does.
class MessageCount final : public CallObserver {
 public:
  void OnDesktopCall(const DesktopCall& call) override {
    count += call.function == PlatformCall::kSendMessageA;
  }
  long long count = 0;
};

void BM_IsWindowObserved(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  MessageCount observer;
  ScopedCallObserver observing(&observer);
  for (auto _ : state) benchmark::DoNotOptimize(IsWindow(1));
}
BENCHMARK(BM_IsWindowObserved);

void BM_SendMessageWithoutTextObserved(benchmark::State& state) {
  QuickDesktop desktop;
  ScopedDesktop installed(&desktop);
  MessageCount observer;
  ScopedCallObserver observing(&observer);
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(1, BM_GETCHECK, 0, 0));
  benchmark::DoNotOptimize(observer.count);
}
BENCHMARK(BM_SendMessageWithoutTextObserved);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
