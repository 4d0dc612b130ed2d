#pragma once
// File tests and attributes, and the text of a TextControl or the items of lists kept in text
// files (code page 1252, lines ended by CR LF). Every file is opened and closed within one
// call. A step that fails is skipped and nothing is reported. Every save writes a new file
// beside the old one and puts it in place only when it is whole, so that a failure leaves the
// former file as it was; a read-only file is not saved over, and a file saved over keeps its
// attributes. Where a new file cannot take the old one's place (the folder refuses new files,
// or the file is shared and not the user's own), the file is written in place, as the
// platform's own save writes it (ReplaceWholeFileA).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "idle/platform/types.h"

namespace idle {

// File attribute bits as ReadFileAttributes gives them; 0 is a normal file.
constexpr std::uint16_t kReadOnly = 1;
constexpr std::uint16_t kHidden = 2;
constexpr std::uint16_t kSystem = 4;
constexpr std::uint16_t kDirectory = 16;
constexpr std::uint16_t kArchive = 32;

// True when `path` is not empty and a directory search for it (the last component may hold
// "*" and "?") finds a file that is not hidden, not a system file and not a directory.
bool FileExists(const std::string& path);

// The attribute bits of a path that passes the file test; 0 otherwise.
std::uint16_t ReadFileAttributes(const std::string& path);

// When the path passes the file test, its attributes become exactly read-only (1), normal (0)
// or hidden (2). A path with wildcards sets the attributes of nothing.
void MakeFileReadOnly(const std::string& path);
void ClearFileAttributes(const std::string& path);
void HideFile(const std::string& path);

// The control's whole text followed by CR LF; read back, the file's whole contents, or the
// empty text when it cannot be read.
void SaveTextControl(const TextControl& control, const std::string& path);
void LoadTextControl(TextControl& control, const std::string& path);

// One item per line, item 0 first. Loading appends the file's items, read by the item syntax
// (ItemReader), to what the list holds, and lets pending events run once per item.
void SaveList(const std::string& path, const ListControl& list);
void LoadList(const std::string& path, ListControl& list);

// One line per item of the first list: its item, "*", the second list's item of the same index
// (the empty text where the second list is shorter). Loading splits each item at its first "*":
// the text before it goes to the first list, the text after to the second; an item without "*"
// gives the empty text to the first list and the whole item to the second.
void SaveListPair(const std::string& path, const ListControl& first, const ListControl& second);
void LoadListPair(const std::string& path, ListControl& first, ListControl& second);

// Reads a list file's text item by item. Items are separated by commas and by line ends (CR LF,
// LF or CR); blanks (spaces) in front of an item are skipped; an item that begins with a double
// quote runs to the next double quote, line ends and commas included, without the quotes, and
// what stands between the closing quote and the next separator is dropped (an unterminated
// quote runs to the end of the text, less a final line end). Tabs and blanks after an item are
// part of it. A last line without a line end still gives its item; a final line end gives none.
class ItemReader {
 public:
  explicit ItemReader(std::string_view text) : text_(text) {}
  // The next item, or nullopt at the end of the text.
  std::optional<std::string> Next();

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace idle
