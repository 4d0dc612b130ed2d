/*
 * Replaces text the slow and obvious way, as a yardstick for the one-pass ReplaceText. The text
 * becomes a list of characters, each with its own bytes and value; matches are sought among the
 * lowered values while the list itself is rebuilt at each match. Joining the bytes at the end
 * therefore gives back everything outside the matches with its case unchanged.
 */
#include "idle/text/text_reference.h"

#include <cstdint>
#include <vector>

#include "idle/text/utf8.h"

namespace idle {
namespace {

// The value serves for comparing and the bytes for output, so invalid bytes also come out as they
// went in.
struct Token {
  std::string bytes;
  std::uint32_t value;
};

std::vector<Token> Tokens(std::string_view text) {
  std::vector<Token> tokens;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    tokens.push_back({std::string(text.substr(pos, c.size)), c.value});
    pos += c.size;
  }
  return tokens;
}

// Gives exactly one value per token, so a position found in the result is also a position in the
// tokens.
std::vector<std::uint32_t> Lower(const std::vector<Token>& tokens) {
  std::vector<std::uint32_t> out;
  for (const Token& t : tokens) out.push_back(utf8::LowerChar(t.value));
  return out;
}

// The position (from 0) of the first occurrence of `sought` at or after `start`, or -1.
long Find(const std::vector<std::uint32_t>& text, const std::vector<std::uint32_t>& sought,
          std::size_t start) {
  if (sought.size() > text.size()) return -1;
  for (std::size_t p = start; p + sought.size() <= text.size(); ++p) {
    bool match = true;
    for (std::size_t i = 0; i < sought.size() && match; ++i) match = text[p + i] == sought[i];
    if (match) return static_cast<long>(p);
  }
  return -1;
}

}  // namespace

std::string StepwiseReplaceText(std::string_view text, std::string_view sought,
                                std::string_view replacement) {
  std::vector<Token> tokens = Tokens(text);
  const std::vector<Token> sought_tokens = Tokens(sought);
  const std::vector<Token> replacement_tokens = Tokens(replacement);
  const std::vector<std::uint32_t> lower_sought = Lower(sought_tokens);
  if (lower_sought.empty()) return std::string(text);
  long p = Find(Lower(tokens), lower_sought, 0);
  while (p >= 0) {
    // With "aXbx", "x" and "yy", the first match is at 1 and the list becomes a y y b x. The
    // search resumes at 3, finds 4, and the result is "ayybyy".
    std::vector<Token> rebuilt(tokens.begin(), tokens.begin() + p);
    rebuilt.insert(rebuilt.end(), replacement_tokens.begin(), replacement_tokens.end());
    rebuilt.insert(rebuilt.end(), tokens.begin() + p + static_cast<long>(sought_tokens.size()),
                   tokens.end());
    tokens = std::move(rebuilt);
    const std::size_t start = static_cast<std::size_t>(p) + replacement_tokens.size();
    p = start > tokens.size() ? -1 : Find(Lower(tokens), lower_sought, start);
  }
  std::string out;
  for (const Token& t : tokens) out += t.bytes;
  return out;
}

}  // namespace idle
