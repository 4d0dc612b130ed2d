// What reading a chat room's view costs through the call layer, by the number of lines it
// holds: its length (WM_GETTEXTLENGTH) and its text (GetControlText, the length and then the
// text). Both grow with the view, as the text they give does; the length should cost no more
// than one copy of the view.

#include <benchmark/benchmark.h>

#include <string>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/testing/simulated_client.h"

namespace idle {
namespace {

// A room whose view holds `lines` lines of the kind idle mode posts.
struct RoomWithLines {
  explicit RoomWithLines(int lines) {
    for (int i = 0; i < lines; ++i) {
      world.client().Say(
          "Lobby", "Guest",
          "<font face=\"tahoma\"> Idle for " + std::to_string(i) + " minutes. caf\xE9");
    }
    view = FindWindowExA(FindChatRoom(), 0, "RICHCNTL", nullptr);
  }
  SimulatedClient world{Scenario::Lobby()};
  Hwnd view = 0;
};

void BM_ViewLength(benchmark::State& state) {
  RoomWithLines room(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(SendMessageA(room.view, WM_GETTEXTLENGTH, 0, 0));
}
BENCHMARK(BM_ViewLength)->ArgName("lines")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

void BM_ViewText(benchmark::State& state) {
  RoomWithLines room(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(GetControlText(room.view));
}
BENCHMARK(BM_ViewText)->ArgName("lines")->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idle
