#include "idle/text/utf8.h"

namespace idle::utf8 {
namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

Char DecodeAt(std::string_view text, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1};
  const std::size_t left = text.size() - pos;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[pos + k]); };
  const Char invalid{kInvalidBase + b0, 1};
  // The ranges of the second byte follow the table of well-formed sequences of the Unicode
  // standard, which rules out overlong forms, surrogates and values beyond U+10FFFF at once.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    if (left < 2 || !IsContinuation(at(1))) return invalid;
    return {(b0 & 0x1Fu) << 6 | (at(1) & 0x3Fu), 2};
  }
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (left < 3) return invalid;
    const unsigned char lo = b0 == 0xE0 ? 0xA0 : 0x80;
    const unsigned char hi = b0 == 0xED ? 0x9F : 0xBF;
    if (at(1) < lo || at(1) > hi || !IsContinuation(at(2))) return invalid;
    return {(b0 & 0x0Fu) << 12 | (at(1) & 0x3Fu) << 6 | (at(2) & 0x3Fu), 3};
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (left < 4) return invalid;
    const unsigned char lo = b0 == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b0 == 0xF4 ? 0x8F : 0xBF;
    if (at(1) < lo || at(1) > hi || !IsContinuation(at(2)) || !IsContinuation(at(3))) {
      return invalid;
    }
    return {(b0 & 0x07u) << 18 | (at(1) & 0x3Fu) << 12 | (at(2) & 0x3Fu) << 6 | (at(3) & 0x3Fu), 4};
  }
  return invalid;
}

std::size_t CharCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); pos += DecodeAt(text, pos).size) ++count;
  return count;
}

std::size_t ByteOffsetOfChar(std::string_view text, std::size_t n) {
  std::size_t pos = 0;
  for (; pos < text.size() && n > 0; --n) pos += DecodeAt(text, pos).size;
  return pos;
}

std::uint32_t LowerChar(std::uint32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  if (c < 0x100) return c >= 0xC0 && c <= 0xDE && c != 0xD7 ? c + 0x20 : c;
  if (c < 0x180) {
    // Latin Extended-A pairs capitals with the small letter that follows them, except for the
    // dotted capital I (whose small letter is the plain i), the odd-aligned runs and the capital
    // Y with diaeresis, whose small letter sits in Latin-1.
    if (c == 0x130) return 'i';
    if (c == 0x178) return 0xFF;
    const bool odd_run = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (odd_run) return c % 2 == 1 ? c + 1 : c;
    const bool even_run = c <= 0x12F || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    if (even_run) return c % 2 == 0 ? c + 1 : c;
    return c;
  }
  if (c >= 0x386 && c <= 0x3AB) {  // Greek
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;
    return c;
  }
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Cyrillic
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;
  return c;
}

std::vector<std::uint32_t> LoweredChars(std::string_view text) {
  std::vector<std::uint32_t> values;
  for (std::size_t pos = 0; pos < text.size();) {
    const Char c = DecodeAt(text, pos);
    values.push_back(LowerChar(c.value));
    pos += c.size;
  }
  return values;
}

}  // namespace idle::utf8
