// What the viewer spends to show one more chat line, by the number of lines the room's view
// already holds: the new line should cost about the same however long the view is.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/substitute/scenario.h"
#include "idle/viewer/desktop_viewer.h"

namespace idle {
namespace {

void BM_ViewerShowsOneMoreLine(benchmark::State& state) {
  EventPump pump;
  ScopedPump scoped_pump(&pump);
  VirtualClock clock;
  ScopedClock scoped_clock(&clock);
  SimWorld world(Scenario::Lobby());
  DesktopViewer viewer(world.desktop());
  viewer.show();
  for (int i = 0; i < state.range(0); ++i) {
    world.client().Say("Lobby", "SunnyDay", "line " + std::to_string(i) + " of what was said");
  }
  viewer.Refresh();
  int n = 0;
  for (auto _ : state) {
    world.client().Say("Lobby", "Guest", "<b>one</b> more line, " + std::to_string(n++));
    viewer.Refresh();
  }
}
BENCHMARK(BM_ViewerShowsOneMoreLine)
    ->ArgName("lines")
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idle

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
