#include "idle/platform/codepage.h"

#include <cstdint>

namespace idle {
namespace {

// Bytes 0x80 to 0x9F of code page 1252; 0 marks the five the code page leaves undefined, which
// map to the C1 control of the same number.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

char32_t AnsiByteToCodePoint(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
  return byte;
}

int CodePointToAnsiByte(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (int i = 0; i < 32; ++i) {
    // An empty slot matches only its own C1 control, so U+0081 gives 0x81, while U+0080, whose
    // slot holds U+20AC, gives -1.
    if (kHigh[i] == 0 ? cp == static_cast<char32_t>(0x80 + i) : kHigh[i] == cp) return 0x80 + i;
  }
  return -1;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough because the code points passed in come from a single ANSI byte and
    // stay below 0x10000: U+20AC becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

// Decodes one code point at `i`, advancing `i`; gives -1 for a byte that does not begin a valid
// sequence (the byte alone is consumed).
long DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int length = b0 < 0x80           ? 1
               : (b0 >> 5) == 0x6  ? 2
               : (b0 >> 4) == 0xE  ? 3
               : (b0 >> 3) == 0x1E ? 4
                                   : 0;
  // The caller keeps `i` below the size. A sequence cut short by the end of the text fails byte by
  // byte, so a final E2 82 becomes two question marks.
  if (length == 0 || i + length > s.size()) {
    ++i;
    return -1;
  }
  char32_t cp = length == 1 ? b0 : b0 & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 would decode to 0, below the two-byte minimum of 0x80),
  // surrogates and values past the last code point.
  if (cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += length;
  return static_cast<long>(cp);
}

std::string CodePage1252::FromUtf8(std::string_view utf8) const {
  std::string out;
  // The input's size is enough: each step consumes at least one byte and writes exactly one.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const long cp = DecodeUtf8(utf8, i);
    const int byte = cp < 0 ? -1 : CodePointToAnsiByte(static_cast<char32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string CodePage1252::ToUtf8(std::string_view ansi) const {
  std::string out;
  out.reserve(ansi.size());
  for (std::size_t i = 0; i < ansi.size();) {
    // Runs of ASCII, most of any text, go over whole.
    std::size_t run = i;
    while (run < ansi.size() && static_cast<unsigned char>(ansi[run]) < 0x80) ++run;
    out.append(ansi, i, run - i);
    if (run == ansi.size()) break;
    AppendUtf8(out, AnsiByteToCodePoint(static_cast<unsigned char>(ansi[run])));
    i = run + 1;
  }
  return out;
}

const CodePage& ProgramCodePage() {
  static const CodePage1252 built_in;
  const CodePage* installed = Installed<CodePage>::Get();
  return installed != nullptr ? *installed : built_in;
}

std::string Utf8ToAnsi(std::string_view utf8) { return ProgramCodePage().FromUtf8(utf8); }

std::size_t CharsOutsideCodePage(std::string_view utf8) {
  const CodePage& code_page = ProgramCodePage();
  std::size_t outside = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t start = i;
    const long cp = DecodeUtf8(utf8, i);
    if (cp >= 0 && cp < 0x80) continue;
    const std::string_view one = utf8.substr(start, i - start);
    if (cp < 0 || code_page.ToUtf8(code_page.FromUtf8(one)) != one) ++outside;
  }
  return outside;
}
std::string AnsiToUtf8(std::string_view ansi) { return ProgramCodePage().ToUtf8(ansi); }

std::string Utf16ToAnsi(std::u16string_view utf16) {
  std::string out;
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A pair is one character beyond 16 bits, which no code page byte holds.
      if (unit <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
          utf16[i + 1] <= 0xDFFF) {
        ++i;
      }
      out += '?';
      continue;
    }
    const int byte = CodePointToAnsiByte(unit);
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

}  // namespace idle
