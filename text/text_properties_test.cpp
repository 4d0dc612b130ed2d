#include "idle/text/text_properties.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace idle {
namespace {

// Renders bytes so that a failing input can be pasted back into a test.
std::string Escaped(const std::string& bytes) {
  std::string out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

// Inputs drawn from a small alphabet, so that matches, line breaks, the characters that
// decorations exchange and invalid bytes all come up often. The same checks run under libFuzzer
// in the fuzz build (text_fuzz.cpp).
TEST(TextPropertiesTest, HoldOnRandomInputs) {
  // Every other round draws from the first six only, so that sought texts that overlap
  // themselves, such as 'aA', meet texts with long runs of them.
  const std::string pieces[] = {"a",  "A", "b", "é", "É",    "\xC3",     "B",    "Σ",
                                "σ",  "|", "¦", "/", "\\",   "¯",        "_",    " ",
                                ",",  "'", "`", "‘", "(",    "«",        "\r",   "\n",
                                "\t", ":", "€", "😀", "\xA9", "\xE2\x82", "\xFF", "\xED\xA0\x80"};
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> small_piece(0, 5);
  std::uniform_int_distribution<int> any_piece(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 4000; ++round) {
    std::string data(1, static_cast<char>(byte(random)));  // the line number
    const int lengths[] = {round % 40, round % 3 + 1, round % 4};
    for (int part = 0; part < 3; ++part) {
      if (part > 0) data += '\0';
      for (int i = 0; i < lengths[part]; ++i) {
        data += pieces[round % 2 == 0 ? small_piece(random) : any_piece(random)];
      }
    }
    const std::string failure = CheckTextProperties(data);
    ASSERT_EQ(failure, "") << "input: " << Escaped(data);
  }
}

}  // namespace
}  // namespace idle
