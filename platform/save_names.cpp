/*
 * Names a save's temporary file and later recognises it from that name and the target's alone,
 * with nothing stored. SaveFileName writes the layout and IsSaveFileName takes it apart from the
 * front, both through Kept, kMark and Check. A change to any of these has to keep the two in step,
 * and leaves files named earlier unrecognised.
 */
#include "idle/platform/save_names.h"

#include <algorithm>

namespace idle {
namespace {

constexpr std::string_view kMark = ".idle-save-";
constexpr std::size_t kHexDigits = 16;
// The dot in front, the mark and the digits.
constexpr std::size_t kAdded = 1 + kMark.size() + kHexDigits;
// 255 - (1 + 11 + 16) = 227 bytes of the target's name.
constexpr std::size_t kMaxKept = kMaxSaveNameLength - kAdded;

// FNV-1a over the target's whole name and the random part: a name is not a secret, the check
// only has to be one that no one writes by chance.
std::uint32_t Check(std::string_view target_name, std::uint32_t random) {
  std::uint32_t hash = 2166136261u;
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 16777619u;
  };
  for (char c : std::string_view("idle save")) mix(static_cast<unsigned char>(c));
  for (char c : target_name) mix(static_cast<unsigned char>(c));
  // The target's name has no fixed length: a zero byte marks where it ends and the random part
  // begins.
  mix(0);
  for (int shift = 0; shift < 32; shift += 8) mix(static_cast<unsigned char>(random >> shift));
  return hash;
}

void AppendHex(std::string& out, std::uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

bool ParseHex(std::string_view text, std::uint32_t* value) {
  *value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      // Upper case is refused too, as AppendHex writes none.
      return false;
    }
    *value = (*value << 4) | static_cast<std::uint32_t>(digit);
  }
  return true;
}

std::string_view Kept(std::string_view target_name) {
  return target_name.substr(0, std::min(target_name.size(), kMaxKept));
}

}  // namespace

std::string SaveFileName(std::string_view target_name, std::uint32_t random) {
  std::string name = ".";
  name += Kept(target_name);
  name += kMark;
  AppendHex(name, random);
  // Over the whole target name, not the part kept, so that targets alike in their first 227 bytes
  // can be told apart.
  AppendHex(name, Check(target_name, random));
  return name;
}

bool IsSaveFileName(std::string_view target_name, std::string_view name) {
  const std::string_view kept = Kept(target_name);
  // The exact length first: it keeps name[0] off an empty name and leaves sixteen characters after
  // the mark.
  if (name.size() != kept.size() + kAdded || name[0] != '.') return false;
  if (name.substr(1, kept.size()) != kept) return false;
  std::string_view rest = name.substr(1 + kept.size());
  if (rest.substr(0, kMark.size()) != kMark) return false;
  rest.remove_prefix(kMark.size());
  std::uint32_t random = 0;
  std::uint32_t check = 0;
  return ParseHex(rest.substr(0, 8), &random) && ParseHex(rest.substr(8), &check) &&
         check == Check(target_name, random);
}

}  // namespace idle
