// Scenario files read and written: a file of many mails, and one nested deep. Both should cost
// in proportion to the file's size, so that ten times the mails or the depth takes about ten
// times as long.

#include <benchmark/benchmark.h>

#include <string>

#include "idle/substitute/scenario_file.h"

namespace idle {
namespace {

Scenario WithMails(int count) {
  Scenario scenario = Scenario::Lobby();
  for (int i = 0; i < count; ++i) {
    scenario.mail.new_mail.push_back(
        MailOf("05/03/99", "Sender" + std::to_string(i), "Subject " + std::to_string(i), "Text"));
  }
  return scenario;
}

void BM_ReadMails(benchmark::State& state) {
  const std::string json = ScenarioToJson(WithMails(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ScenarioFromJson(json, nullptr));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_ReadMails)->ArgName("mails")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WriteMails(benchmark::State& state) {
  const Scenario scenario = WithMails(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ScenarioToJson(scenario));
}
BENCHMARK(BM_WriteMails)->ArgName("mails")->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Lists in lists: refused, but only after the whole text has been parsed and scanned for lines.
void BM_ReadDeepFile(benchmark::State& state) {
  const auto depth = static_cast<std::size_t>(state.range(0));
  const std::string json = "{\"rooms\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
  for (auto _ : state) benchmark::DoNotOptimize(ScenarioFromJson(json, nullptr));
}
BENCHMARK(BM_ReadDeepFile)->ArgName("depth")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
