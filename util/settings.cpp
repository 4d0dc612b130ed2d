#include "idle/util/settings.h"

#include "idle/platform/system_api.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

// Case of the ASCII letters and of the Latin-1 letters (U+00C0 to U+00FE, two bytes in UTF-8:
// C3 80..9E upper, C3 A0..BE lower, less the signs at C3 97 and C3 B7).
std::string ChangeCase(std::string text, bool upper) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (upper && c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 32);
    if (!upper && c >= 'A' && c <= 'Z') text[i] = static_cast<char>(c + 32);
    if (c == 0xC3 && i + 1 < text.size()) {
      unsigned char d = static_cast<unsigned char>(text[i + 1]);
      if (upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) text[i + 1] = static_cast<char>(d - 32);
      if (!upper && d >= 0x80 && d <= 0x9E && d != 0x97) text[i + 1] = static_cast<char>(d + 32);
      ++i;
    }
  }
  return text;
}

// The read buffer holds 750 characters of the file's code page, so a value comes back with at
// most 749. In the program's UTF-8 a character of code page 1252 takes up to three bytes.
constexpr std::size_t kReadCharacters = 750;
constexpr DWORD kReadBufferBytes = kReadCharacters * 3;

}  // namespace

void WriteIni(const std::string& section, const std::string& key, const std::string& value,
              const std::string& file) {
  std::string upper_key = ChangeCase(key, true);
  WritePrivateProfileStringA(section.c_str(), upper_key.c_str(), value.c_str(), file.c_str());
}

std::string ReadIni(const std::string& section, const std::string& key, const std::string& file) {
  std::string buffer(kReadBufferBytes, '\0');
  std::string lower_key = ChangeCase(key, false);
  DWORD n = GetPrivateProfileStringA(section.c_str(), lower_key.c_str(), "", buffer.data(),
                                     kReadBufferBytes, file.c_str());
  buffer.resize(n);
  buffer.resize(utf8::ByteOffsetOfChar(buffer, kReadCharacters - 1));
  return buffer;
}

}  // namespace idle
