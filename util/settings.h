#pragma once
// Values of INI settings files, through the platform's profile functions. Keys are written in
// upper case and looked up in lower case; the profile functions match them without regard to
// case, so a value written under a key is found under any case of it.

#include <string>

namespace idle {

// Stores `value` under `key` in `section` of `file` (the file as given to the platform). The
// file is written beside and put in place when whole (or in place where that cannot be done, as
// files.h says); a read-only file is left as it is.
void WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file);

// The value of `key` in `section` of `file`, at most its first 749 characters; the empty text
// when the file, section or key is missing.
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file);

}  // namespace idle
