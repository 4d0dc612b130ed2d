// LoadList of list files of growing length: the time per line should stay flat.

#include <benchmark/benchmark.h>

#include <string>

#include "idle/platform/system.h"
#include "idle/platform/types.h"
#include "idle/testing/real_system.h"
#include "idle/util/files.h"

namespace idle {
namespace {

void BM_LoadList(benchmark::State& state) {
  posix::testing::TempFolder folder;
  RealSystem system;
  std::string path = folder / "list.txt";
  std::string contents;
  for (int i = 0; i < state.range(0); ++i) {
    contents += "screen name " + std::to_string(i) + "\r\n";
  }
  posix::testing::WriteBytes(path, contents);
  for (auto _ : state) {
    MemoryListControl list;
    LoadList(path, list);
    benchmark::DoNotOptimize(list.ListCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(contents.size()));
}
BENCHMARK(BM_LoadList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State& state) {
  posix::testing::TempFolder folder;
  RealSystem system;
  MemoryListControl list;
  for (int i = 0; i < state.range(0); ++i) list.AddItem("screen name " + std::to_string(i));
  for (auto _ : state) SaveList(folder / "list.txt", list);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveList)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
