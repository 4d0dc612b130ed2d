#pragma once
// The text of an INI profile, read and edited the way the Windows profile functions do it, on
// the file's bytes (code page 1252): section and key names match without regard to case, the
// first matching section and key win, and an edit changes only the lines it must, keeping every
// other line, comment, blank line and line end as it was.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace idle::posix {

// Equal without regard to case, for the letters of code page 1252.
bool ProfileNamesEqual(std::string_view a, std::string_view b);

// The value of `key` in `section`: blanks and tabs around it removed, and one pair of matching
// quotes around the whole value too; nullopt when the section or the key is missing. Names are
// trimmed of blanks and tabs alike.
std::optional<std::string> ProfileValue(std::string_view contents, std::string_view section,
                                        std::string_view key);

// The names of the file's sections, and of one section's keys, in file order, without repeats.
std::vector<std::string> ProfileSections(std::string_view contents);
std::vector<std::string> ProfileKeys(std::string_view contents, std::string_view section);

// The profile with `key` in `section` set to `value`. A missing section is added at the end
// (after a blank line), a missing key after the section's last key; an existing key keeps its
// line, with only the value replaced. A null `value` removes the key's line, a null `key` the
// section with all its lines. New lines end in CR LF.
std::string ProfileWithValue(std::string_view contents, std::string_view section, const char* key,
                             const char* value);

}  // namespace idle::posix
