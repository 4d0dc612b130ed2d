#pragma once
// Characters of the program's UTF-8 text. A character is one well-formed UTF-8 sequence (no
// overlong forms, no surrogates, nothing above U+10FFFF); any other byte is a character of its
// own and is kept as it is. Every text operation of this folder counts characters this way, so
// an invalid text is counted, cut and joined byte by byte instead of failing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace idle::utf8 {

// A character's value: its code point, or kInvalidBase + the byte for a byte that begins no
// well-formed sequence, so that an invalid byte never equals a code point.
inline constexpr std::uint32_t kInvalidBase = 0x110000;

struct Char {
  std::uint32_t value;
  std::size_t size;  // bytes it takes, 1 to 4
};

// The character that begins at byte `pos` (pos < text.size()).
Char DecodeAt(std::string_view text, std::size_t pos);

// The number of characters of `text`.
std::size_t CharCount(std::string_view text);

// The byte offset at which character `n` (from 0) begins; text.size() when the text has n
// characters or fewer.
std::size_t ByteOffsetOfChar(std::string_view text, std::size_t n);

// The lower case of a character: the simple (one to one) Unicode lower case mapping for Basic
// Latin, Latin-1, Latin Extended-A, Greek and Cyrillic; every other character, and every invalid
// byte, is its own lower case. One character always gives one character.
std::uint32_t LowerChar(std::uint32_t value);

// The lower case (LowerChar) of each character of `text`, in order: two texts that differ only in
// letter case give the same values.
std::vector<std::uint32_t> LoweredChars(std::string_view text);

}  // namespace idle::utf8
