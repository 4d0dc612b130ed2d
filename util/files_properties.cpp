#include "idle/util/files_properties.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "idle/platform/codepage.h"
#include "idle/platform/types.h"
#include "idle/util/files.h"

namespace idle {
namespace {

using Items = std::vector<std::string>;

bool IsSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

Items ReadItems(std::string_view text) {
  Items items;
  ItemReader reader(text);
  while (std::optional<std::string> item = reader.Next()) items.push_back(std::move(*item));
  return items;
}

std::string CheckItemSyntax(std::string_view text) {
  const Items items = ReadItems(text);
  const auto separators = std::count_if(text.begin(), text.end(), IsSeparator);
  // Every item but the last uses up at least one separator, so n separators give at most n + 1
  // items. CR and LF count singly here: "a,b\r\n" has three separators and two items.
  if (items.size() > static_cast<std::size_t>(separators) + 1) return "more items than separators";
  for (const std::string& item : items) {
    // Items are unbroken slices of the text, so each must be found in it; the empty item always
    // is.
    if (text.find(item) == std::string_view::npos) return "an item that the text does not hold";
    const bool has_separator = std::any_of(item.begin(), item.end(), IsSeparator);
    if (has_separator && text.find('"') == std::string_view::npos) {
      return "a separator inside an item without quotes";
    }
  }
  return "";
}

// An item that a list file holds as it is: on one line, without commas, and not beginning with
// a blank (skipped) or a double quote (read as quoted).
bool PlainItem(const std::string& item) {
  if (std::any_of(item.begin(), item.end(), IsSeparator)) return false;
  return item.empty() || (item.front() != ' ' && item.front() != '"');
}

std::string Show(const Items& items) {
  std::string out;
  for (const std::string& item : items) out += "[" + item + "]";
  return out;
}

}  // namespace

std::string CheckListFileProperties(std::string_view data, const std::string& folder) {
  if (std::string failure = CheckItemSyntax(data); !failure.empty()) return failure;

  Items items;
  // The bound is <= so that text after the last NUL counts even when empty: "a\0" gives "a" and
  // "", and empty input gives one empty item.
  for (std::size_t begin = 0; begin <= data.size();) {
    std::size_t end = std::min(data.find('\0', begin), data.size());
    items.push_back(AnsiToUtf8(data.substr(begin, end - begin)));
    begin = end + 1;
  }

  Items plain;
  std::copy_if(items.begin(), items.end(), std::back_inserter(plain), PlainItem);
  const std::string list_path = folder + "/list.txt";
  SaveList(list_path, MemoryListControl(plain));
  MemoryListControl loaded;
  LoadList(list_path, loaded);
  if (loaded.items() != plain) {
    return "a list read back differs: " + Show(plain) + " gave " + Show(loaded.items());
  }

  // A pair file splits its lines at the first "*": the first list's items cannot hold one.
  Items first, second;
  // Odd places go to the second list, where a star does no harm because the split is at the first
  // one.
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i % 2 == 1) {
      second.push_back(plain[i]);
    } else if (plain[i].find('*') == std::string::npos) {
      first.push_back(plain[i]);
    }
  }
  const std::string pair_path = folder + "/pair.txt";
  SaveListPair(pair_path, MemoryListControl(first), MemoryListControl(second));
  MemoryListControl loaded_first, loaded_second;
  LoadListPair(pair_path, loaded_first, loaded_second);
  // This also pads: {"a", "1", "b"} makes the lists {"a", "b"} and {"1"}, and the missing partner
  // loads as the empty text.
  second.resize(first.size());  // the second list's items beyond the first's are not saved
  if (loaded_first.items() != first || loaded_second.items() != second) {
    return "a pair of lists read back differs: " + Show(first) + " " + Show(second) + " gave " +
           Show(loaded_first.items()) + " " + Show(loaded_second.items());
  }

  Items quotable;
  std::string quoted;
  for (const std::string& item : items) {
    const std::string ansi = Utf8ToAnsi(item);
    // There is no escape for a quote inside quotes; it would end the item early.
    if (ansi.find('"') != std::string::npos) continue;
    quotable.push_back(ansi);
    quoted += " \"" + ansi + "\"\r\n";
  }
  if (ReadItems(quoted) != quotable) return "quoted items read back differ: " + Show(quotable);
  return "";
}

}  // namespace idle
