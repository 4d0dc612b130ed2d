// ReplaceText against a replacement that rebuilds the whole text for every match, on texts of
// growing size with one match every ten bytes (a megabyte gives 100,000 matches).

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "idle/platform/ascii.h"
#include "idle/text/text_utils.h"

namespace idle {
namespace {

// Five bytes sought and six put in: each match makes the text a byte longer, so the rest really
// has to move. The text spells the word "HeLLo", which matches only when case is ignored.
constexpr std::string_view kSought = "hello";
constexpr std::string_view kReplacement = "bye!!!";

// Adds whole ten-byte pieces only, so the size is rounded down: 16384 gives 1638 pieces, 16380
// bytes.
std::string Text(std::size_t bytes) {
  std::string text;
  text.reserve(bytes);
  while (text.size() + 10 <= bytes) text += "HeLLo, yo ";
  return text;
}

// The text and its lowered copy are rebuilt around each match before the search goes on.
std::string RebuildPerMatch(std::string_view input, std::string_view sought,
                            std::string_view replacement) {
  std::string text(input);
  // ASCII lowering keeps every length, so a position found in the lowered copy also holds in the
  // text as long as both get the same edits. The sought text must not be empty, or the loop would
  // never end.
  std::string lower = ascii::Lower(text);
  const std::string lower_sought = ascii::Lower(sought);
  const std::string lower_replacement = ascii::Lower(replacement);
  std::size_t p = lower.find(lower_sought);
  while (p != std::string::npos) {
    text = text.substr(0, p) + std::string(replacement) + text.substr(p + sought.size());
    lower = lower.substr(0, p) + lower_replacement + lower.substr(p + sought.size());
    // Goes on behind the inserted text, so a replacement that contains the sought text is not
    // replaced again.
    p = lower.find(lower_sought, p + replacement.size());
  }
  return text;
}

void BM_ReplaceText(benchmark::State& state) {
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    std::string out = ReplaceText(text, kSought, kReplacement);
    size = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["matches"] = static_cast<double>(text.size() / 10);
  // For 1,000,000 bytes this shows 1,100,000.
  state.counters["result_bytes"] = static_cast<double>(size);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_RebuildPerMatch(benchmark::State& state) {
  const std::string text = Text(static_cast<std::size_t>(state.range(0)));
  // Checked once before the timed loop, since a comparison of speed means nothing if the results
  // differ.
  if (RebuildPerMatch(text, kSought, kReplacement) != ReplaceText(text, kSought, kReplacement)) {
    state.SkipWithError("the two replacements differ");
    return;
  }
  for (auto _ : state) {
    std::string out = RebuildPerMatch(text, kSought, kReplacement);
    benchmark::DoNotOptimize(out);
  }
  state.counters["matches"] = static_cast<double>(text.size() / 10);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_ReplaceText)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
// Stops at 256 KiB because both the number of matches and the bytes copied for each grow with the
// text, so four times the size costs about sixteen times the work.
BENCHMARK(BM_RebuildPerMatch)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 18)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildPerMatch)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace idle

BENCHMARK_MAIN();
