#include "idle/util/files.h"

#include "idle/platform/event_pump.h"
#include "idle/platform/system_api.h"

namespace idle {
namespace {

constexpr DWORD kFailsTheTest =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kKnownBits = kReadOnly | kHidden | kSystem | kDirectory | kArchive;

bool PassesFileTest(const std::string& path) {
  if (path.empty()) return false;
  FindData data;
  HANDLE find = FindFirstFileA(path.c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool found = false;
  do {
    // A pattern may match several files, so the search goes past each hidden, system or directory
    // match; one plain match is enough for true.
    found = (data.dwFileAttributes & kFailsTheTest) == 0;
  } while (!found && FindNextFileA(find, &data));
  FindClose(find);
  return found;
}

bool HasWildcards(const std::string& path) { return path.find_first_of("*?") != std::string::npos; }

// The attribute setters need one file: a pattern names none.
void SetAttributes(const std::string& path, DWORD attributes) {
  // The wildcard check is needed besides the file test, since "*.txt" passes that test as soon as
  // one plain file matches.
  if (HasWildcards(path) || !PassesFileTest(path)) return;
  SetFileAttributesA(path.c_str(), attributes);
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

bool FileExists(const std::string& path) { return PassesFileTest(path); }

std::uint16_t ReadFileAttributes(const std::string& path) {
  if (HasWildcards(path) || !PassesFileTest(path)) return 0;
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return 0;
  // The mask drops bits without a constant in the header: FILE_ATTRIBUTE_NORMAL (0x80) alone
  // becomes 0.
  return static_cast<std::uint16_t>(attributes & kKnownBits);
}

void MakeFileReadOnly(const std::string& path) { SetAttributes(path, FILE_ATTRIBUTE_READONLY); }

void ClearFileAttributes(const std::string& path) { SetAttributes(path, FILE_ATTRIBUTE_NORMAL); }

void HideFile(const std::string& path) { SetAttributes(path, FILE_ATTRIBUTE_HIDDEN); }

void SaveTextControl(const TextControl& control, const std::string& path) {
  ReplaceWholeFileA(path.c_str(), control.Text() + "\r\n");
}

void LoadTextControl(TextControl& control, const std::string& path) {
  std::string text;
  ReadWholeFileA(path.c_str(), &text);  // on failure `text` stays empty
  control.SetText(text);
}

void SaveList(const std::string& path, const ListControl& list) {
  std::string contents;
  int count = list.ListCount();
  for (int i = 0; i < count; ++i) {
    contents += list.List(i);
    contents += "\r\n";
  }
  ReplaceWholeFileA(path.c_str(), contents);
}

void LoadList(const std::string& path, ListControl& list) {
  std::string contents;
  if (!ReadWholeFileA(path.c_str(), &contents)) return;  // no file, no items
  ItemReader reader(contents);
  while (std::optional<std::string> item = reader.Next()) {
    // Handlers run before the item is added, so they see the list without it. The text being read
    // is local, out of their reach.
    DoEvents();
    list.AddItem(*item);
  }
}

void SaveListPair(const std::string& path, const ListControl& first, const ListControl& second) {
  std::string contents;
  int count = first.ListCount();
  for (int i = 0; i < count; ++i) {
    contents += first.List(i);
    contents += "*";
    contents += second.List(i);
    contents += "\r\n";
  }
  ReplaceWholeFileA(path.c_str(), contents);
}

void LoadListPair(const std::string& path, ListControl& first, ListControl& second) {
  std::string contents;
  if (!ReadWholeFileA(path.c_str(), &contents)) return;
  ItemReader reader(contents);
  while (std::optional<std::string> item = reader.Next()) {
    std::size_t star = item->find('*');
    // "x*y*z" has its first star at 1, which gives "x" and "y*z".
    std::string a = star == std::string::npos ? std::string() : item->substr(0, star);
    std::string b = star == std::string::npos ? *item : item->substr(star + 1);
    DoEvents();
    first.AddItem(a);
    second.AddItem(b);
  }
}

std::optional<std::string> ItemReader::Next() {
  // The end is tested before blanks are skipped: "a," gives just "a", while "a, " gives "a" and an
  // empty item.
  if (pos_ >= text_.size()) return std::nullopt;
  while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  std::string item;
  if (pos_ < text_.size() && text_[pos_] == '"') {
    std::size_t close = text_.find('"', pos_ + 1);
    if (close == std::string_view::npos) {
      std::string_view rest = text_.substr(pos_ + 1);
      // LF is taken off before CR, so that a final CR LF goes whole, and a lone LF or CR goes too;
      // earlier line ends stay in the item.
      if (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
      if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
      pos_ = text_.size();
      return std::string(rest);
    }
    item = text_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
  } else {
    std::size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] != ',' && !IsLineEnd(text_[pos_])) ++pos_;
    item = text_.substr(start, pos_ - start);
  }
  if (pos_ < text_.size()) {
    char separator = text_[pos_++];
    // CR LF counts as one separator; taken as two, it would add an empty item after every line.
    if (separator == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  return item;
}

}  // namespace idle
