#pragma once
// The entry of a libFuzzer target that checks properties: the input goes to a function that
// gives the first property that failed, described in a line (the empty text when all hold), and
// a failure stops the run, so that libFuzzer keeps the input that broke it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace idle::fuzz {

template <typename Check>
int CheckInput(const std::uint8_t* data, std::size_t size, Check check) {
  const std::string failure = check(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "property failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace idle::fuzz
