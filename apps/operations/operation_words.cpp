// The words of the shell as the operations' values, and their results as the shell's lines and
// as JSON values.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "idle/apps/operations/operations.h"
#include "idle/apps/operations/quoted.h"
#include "idle/platform/ascii.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

struct NamedKey {
  std::string_view name;
  WPARAM key;
};
constexpr NamedKey kKeys[] = {
    {"Down", VK_DOWN},     {"Up", VK_UP},         {"Left", VK_LEFT},
    {"Right", VK_RIGHT},   {"Return", VK_RETURN}, {"Enter", VK_RETURN},
    {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},   {"Tab", 0x09},
};

// The item of a pair's list at `i`; "" past its end, where the other list is longer.
std::string PairItem(const std::vector<std::string>& list, std::size_t i) {
  return i < list.size() ? list[i] : std::string();
}

std::size_t PairCount(const Result& result) {
  return std::max(result.items.size(), result.second.size());
}

bool IsList(ParameterKind kind) {
  return kind == ParameterKind::kItems || kind == ParameterKind::kKeys;
}

// A whole word of decimal digits (with a sign when `sign`), or 0x and hexadecimal ones when
// `hex`, as an unsigned or signed 64-bit value within [low, high].
std::optional<long long> ReadInteger(std::string_view word, bool hex, long long low,
                                     long long high) {
  int base = 10;
  if (hex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
    word.remove_prefix(2);
    base = 16;
  }
  if (word.empty() || word[0] == '+' || (base == 16 && word[0] == '-')) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A word of digits only (a "-" before them, or "0x" before hexadecimal ones where `hex`): a
// whole number, whether or not it is within the range of its place.
bool IsWholeNumber(std::string_view word, bool hex) {
  const bool hexadecimal =
      hex && word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
  if (hexadecimal) {
    word.remove_prefix(2);
  } else if (!word.empty() && word[0] == '-') {
    word.remove_prefix(1);
  }
  return !word.empty() && std::all_of(word.begin(), word.end(), [&](char c) {
    return (c >= '0' && c <= '9') ||
           (hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
  });
}

// The range of the kinds whose words are whole numbers, for a word that is one out of it.
std::string_view KindRange(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::kNumber:
      return "from -2147483648 to 2147483647";
    case ParameterKind::kWindow:
      return "from 0 to 4294967295 (0xFFFFFFFF)";
    case ParameterKind::kKeys:
      return "key codes from 0 to 255 (0xFF)";
    default:
      return "";
  }
}

std::string_view KindWants(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::kNumber:
      return "a whole number";
    case ParameterKind::kTruth:
      return "true or false (or -1 or 0)";
    case ParameterKind::kWindow:
      return "a window handle (decimal, or 0x and hexadecimal digits)";
    case ParameterKind::kKeys:
      return "key names (Down, Up, Left, Right, Return, Enter, Escape, Space, Tab) or key codes";
    default:
      return "a text";
  }
}

}  // namespace

std::string_view ParameterKindName(ParameterKind kind) {
  switch (kind) {
    case ParameterKind::kText:
      return "text";
    case ParameterKind::kNumber:
      return "number";
    case ParameterKind::kTruth:
      return "truth";
    case ParameterKind::kWindow:
      return "window";
    case ParameterKind::kItems:
      return "items";
    case ParameterKind::kKeys:
      return "keys";
    case ParameterKind::kPath:
      return "path";
  }
  return "text";
}

std::optional<Argument> ReadWord(ParameterKind kind, std::string_view word) {
  switch (kind) {
    case ParameterKind::kText:
    case ParameterKind::kPath:
      return Argument(std::string(word));
    case ParameterKind::kItems:
      return Argument(std::vector<std::string>{std::string(word)});
    case ParameterKind::kNumber:
      if (const auto n = ReadInteger(word, false, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max())) {
        return Argument(static_cast<std::int32_t>(*n));
      }
      return std::nullopt;
    case ParameterKind::kTruth:
      if (ascii::EqualsNoCase(word, "true") || word == "-1") return Argument(kTrue);
      if (ascii::EqualsNoCase(word, "false") || word == "0") return Argument(kFalse);
      return std::nullopt;
    case ParameterKind::kWindow:
      if (const auto n = ReadInteger(word, true, 0, std::numeric_limits<std::uint32_t>::max())) {
        return Argument(static_cast<Hwnd>(*n));
      }
      return std::nullopt;
    case ParameterKind::kKeys:
      for (const NamedKey& named : kKeys) {
        if (ascii::EqualsNoCase(word, named.name)) return Argument(std::vector<WPARAM>{named.key});
      }
      if (const auto n = ReadInteger(word, true, 0, 0xFF)) {
        return Argument(std::vector<WPARAM>{static_cast<WPARAM>(*n)});
      }
      return std::nullopt;
  }
  return std::nullopt;
}

std::string OperationUsage(const Operation& operation) {
  std::string usage(operation.name);
  for (const Parameter& parameter : operation.parameters) {
    usage += ' ';
    usage += parameter.name;
    if (IsList(parameter.kind)) usage += "...";
  }
  return usage;
}

std::optional<std::vector<Argument>> ReadArguments(const Operation& operation,
                                                   std::span<const std::string> words,
                                                   std::string* error) {
  const std::vector<Parameter>& parameters = operation.parameters;
  std::size_t singles = 0;
  bool has_list = false;
  for (const Parameter& parameter : parameters) {
    if (IsList(parameter.kind)) {
      has_list = true;
    } else {
      ++singles;
    }
  }
  if (words.size() < singles || (!has_list && words.size() > singles)) {
    const std::string count = singles == 0   ? std::string("no arguments")
                              : singles == 1 ? std::string("1 argument")
                                             : std::to_string(singles) + " arguments";
    *error = std::string(operation.name) + " takes " + (has_list ? "at least " : "") + count +
             (singles == 0 ? "" : " (" + OperationUsage(operation) + ")") + ", not " +
             std::to_string(words.size());
    return std::nullopt;
  }
  std::vector<Argument> values;
  std::size_t next = 0;
  for (std::size_t p = 0; p < parameters.size(); ++p) {
    const Parameter& parameter = parameters[p];
    const auto wrong = [&](const std::string& word) {
      const std::string_view range = KindRange(parameter.kind);
      const bool out_of_range =
          !range.empty() && IsWholeNumber(word, parameter.kind != ParameterKind::kNumber);
      *error = std::string(operation.name) + ": " + std::string(parameter.name) + " must be " +
               std::string(out_of_range ? range : KindWants(parameter.kind)) + ", not " +
               Quoted(word);
    };
    if (!IsList(parameter.kind)) {
      const auto value = ReadWord(parameter.kind, words[next]);
      if (!value) return wrong(words[next]), std::nullopt;
      values.push_back(*value);
      ++next;
      continue;
    }
    // A list takes the words up to "--" when another list follows it, else the rest, leaving
    // the words that the single parameters after it need.
    const bool more_lists = [&] {
      for (std::size_t q = p + 1; q < parameters.size(); ++q) {
        if (IsList(parameters[q].kind)) return true;
      }
      return false;
    }();
    std::size_t singles_after = 0;
    for (std::size_t q = p + 1; q < parameters.size(); ++q)
      singles_after += !IsList(parameters[q].kind);
    std::vector<std::string> items;
    std::vector<WPARAM> keys;
    while (next + singles_after < words.size()) {
      const std::string& word = words[next];
      if (more_lists && word == "--") {
        ++next;
        break;
      }
      const auto value = ReadWord(parameter.kind, word);
      if (!value) return wrong(word), std::nullopt;
      if (parameter.kind == ParameterKind::kKeys) {
        keys.push_back(std::get<std::vector<WPARAM>>(*value)[0]);
      } else {
        items.push_back(word);
      }
      ++next;
    }
    if (parameter.kind == ParameterKind::kKeys) {
      values.emplace_back(std::move(keys));
    } else {
      values.emplace_back(std::move(items));
    }
  }
  return values;
}

std::string ResultText(const Result& result) {
  std::string text;
  const auto line = [&](std::string_view s) {
    text += s;
    text += '\n';
  };
  switch (result.kind) {
    case ResultKind::kNone:
      break;
    case ResultKind::kText:
      line(result.text);
      break;
    case ResultKind::kNumber:
      line(std::to_string(result.number));
      break;
    case ResultKind::kTruth:
      line(result.number != 0 ? "true" : "false");
      break;
    case ResultKind::kWindow:
      line(TraceHandle(static_cast<std::uint32_t>(result.number)));
      break;
    case ResultKind::kItems:
    case ResultKind::kCaptions:
    case ResultKind::kCombo:
      for (const std::string& item : result.items) line(item);
      if (result.kind == ResultKind::kCombo) line("shows: " + result.text);
      break;
    case ResultKind::kPairs:
      for (std::size_t i = 0; i < PairCount(result); ++i) {
        line(PairItem(result.items, i) + '\t' + PairItem(result.second, i));
      }
      break;
  }
  return text;
}

nlohmann::ordered_json ResultJson(const Result& result) {
  using Json = nlohmann::ordered_json;
  switch (result.kind) {
    case ResultKind::kNone:
      break;
    case ResultKind::kText:
      return result.text;
    case ResultKind::kNumber:
      return result.number;
    case ResultKind::kTruth:
      return result.number != 0;
    case ResultKind::kWindow: {
      char handle[16];
      std::snprintf(handle, sizeof handle, "0x%08X",
                    static_cast<unsigned>(static_cast<std::uint32_t>(result.number)));
      return handle;
    }
    case ResultKind::kItems:
    case ResultKind::kCaptions:
      return result.items;
    case ResultKind::kCombo:
      return Json{{"items", result.items}, {"shows", result.text}};
    case ResultKind::kPairs: {
      Json pairs = Json::array();
      for (std::size_t i = 0; i < PairCount(result); ++i) {
        pairs.push_back({PairItem(result.items, i), PairItem(result.second, i)});
      }
      return pairs;
    }
  }
  return nullptr;
}

std::string_view NearestOperation(std::string_view name) {
  std::string_view nearest;
  std::size_t best = std::numeric_limits<std::size_t>::max();
  for (const Operation& operation : AllOperations()) {
    const std::size_t distance = ascii::EditDistanceNoCase(name, operation.name);
    if (distance < best) {
      best = distance;
      nearest = operation.name;
    }
  }
  return nearest;
}

}  // namespace idle
