/*
 * Cuts one byte string into a line number and three texts, runs the text operations and
 * decorations on them and compares the results with rules that must hold for any input. Each check
 * gives the empty string when its rules hold and otherwise a description of the one that failed,
 * and the first such description is the result. The small helpers work out lines and characters
 * separately from the operations under test, sharing only the UTF-8 decoder with them. Rules that
 * broken UTF-8 could upset are checked only after IsValid.
 */
#include "idle/text/text_properties.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "idle/platform/codepage.h"
#include "idle/text/decorations.h"
#include "idle/text/text_reference.h"
#include "idle/text/text_utils.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

std::vector<std::uint32_t> Values(std::string_view text) {
  std::vector<std::uint32_t> values;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    values.push_back(c.value);
    pos += c.size;
  }
  return values;
}

// The decoder gives bytes that form no character a value from kInvalidBase up, so one such value
// marks the whole text as invalid.
bool IsValid(std::string_view text) {
  for (const std::uint32_t v : Values(text)) {
    if (v >= utf8::kInvalidBase) return false;
  }
  return true;
}

// Counts decoded characters, not bytes, so part of a longer character is never counted as a match.
std::size_t Occurrences(std::string_view text, std::uint32_t value) {
  std::size_t n = 0;
  for (const std::uint32_t v : Values(text)) n += v == value;
  return n;
}

std::size_t CrCount(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += c == '\r';
  return n;
}

// Every CR is followed by LF and every LF follows a CR.
bool LineBreaksAreCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// A CR ends a line and an LF is dropped wherever it stands. There is at least one line, even for
// the empty text, and a final CR leaves an empty last line: "a\nb\r" gives "ab" and "".
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\r') {
      lines.emplace_back();
    } else if (c != '\n') {
      lines.back() += c;
    }
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\r\n" : "") + lines[i];
  return out;
}

// The text's lines joined by CR LF: what a line decoration that changes no character gives.
std::string Normalized(std::string_view text) { return text.empty() ? "" : Join(Lines(text)); }

// The text without any of the given characters.
std::string Without(std::string_view text, std::string_view characters) {
  const std::vector<std::uint32_t> dropped = Values(characters);
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const utf8::Char c = utf8::DecodeAt(text, pos);
    // Compares whole characters: dropping ¯ must not take a byte it shares with another character.
    if (std::find(dropped.begin(), dropped.end(), c.value) == dropped.end()) {
      out += text.substr(pos, c.size);
    }
    pos += c.size;
  }
  return out;
}

std::string CheckReplaceAndSwap(std::string_view text, std::string_view sought,
                                std::string_view replacement) {
  const std::string replaced = ReplaceText(text, sought, replacement);
  // The stepwise version lowers and rebuilds the whole text at every match, so longer texts are
  // left out to keep a run short.
  if (text.size() <= 2048 && replaced != StepwiseReplaceText(text, sought, replacement)) {
    return "ReplaceText differs from the stepwise replacement";
  }
  if (ReplaceText(text, "", replacement) != text) return "ReplaceText with nothing sought changed";

  const std::string swapped = SwapText(text, sought, replacement);
  if (!sought.empty() && !replacement.empty() && text.find(sought) == std::string_view::npos &&
      text.find(replacement) == std::string_view::npos && swapped != text) {
    return "SwapText changed a text that holds neither";
  }
  // Two different valid characters: an exchange in one pass, so doing it twice gives the text.
  if (!sought.empty() && !replacement.empty()) {
    const utf8::Char a = utf8::DecodeAt(sought, 0);
    const utf8::Char b = utf8::DecodeAt(replacement, 0);
    // Invalid bytes are excluded because moving them can form new characters: with "a" exchanged
    // for \xC3, "a\xA9" would turn into é, and the second swap would no longer find what the first
    // one wrote.
    if (a.value != b.value && a.value < utf8::kInvalidBase && b.value < utf8::kInvalidBase) {
      const std::string_view a_text = sought.substr(0, a.size);
      const std::string_view b_text = replacement.substr(0, b.size);
      const std::string once = SwapText(text, a_text, b_text);
      // The counts must cross over: afterwards there are as many of the first character as there
      // were of the second, and the other way round.
      if (Occurrences(once, a.value) != Occurrences(text, b.value) ||
          Occurrences(once, b.value) != Occurrences(text, a.value)) {
        return "SwapText did not exchange every occurrence";
      }
      if (SwapText(once, a_text, b_text) != text) return "SwapText twice is not the text";
    }
  }
  return "";
}

// `n` comes from the input and may be negative, zero or beyond the last line; GetLine must then
// give the empty text.
std::string CheckLines(std::string_view text, std::int32_t n) {
  const std::int32_t count = CountLines(text);
  if (count != (text.empty() ? 0 : static_cast<std::int32_t>(CrCount(text)) + 1)) {
    return "CountLines is not the number of CR plus 1";
  }
  for (const std::int32_t outside :
       {std::int32_t{0}, std::int32_t{-1}, count + 1, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()}) {
    if (outside > count || outside < 1) {
      if (!GetLine(text, outside).empty()) return "GetLine gave a line outside the text";
    }
  }
  if ((n < 1 || n > count) && !GetLine(text, n).empty()) return "GetLine gave a line for n";
  // A text without CR comes back untouched, LF included, which is why the check for leftover CR
  // and LF below starts at two lines.
  if (count == 1 && GetLine(text, 1) != text) return "GetLine changed the only line";
  // GetLine counts the lines and searches from the start on each call, so the loop's cost grows
  // with lines times length; the limit keeps it small.
  if (count > 1 && count <= 256) {
    std::string joined;
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::string line = GetLine(text, i);
      if (line.find_first_of("\r\n") != std::string::npos) return "GetLine kept a CR or LF";
      joined += line;
    }
    if (joined != Without(text, "\r\n")) return "the lines are not the text without CR and LF";
  }
  return "";
}

std::string CheckCharacters(std::string_view text) {
  const std::size_t count = utf8::CharCount(text);
  // This half holds for invalid bytes as well, since each one must come back as it was.
  if (count <= 512) {
    std::string joined;
    for (std::size_t i = 1; i <= count; ++i)
      joined += GetCharAt(text, static_cast<std::int32_t>(i));
    if (joined != text) return "GetCharAt of every position is not the text";
    if (!GetCharAt(text, static_cast<std::int32_t>(count) + 1).empty()) {
      return "GetCharAt gave a character beyond the end";
    }
  }
  // Reversing can join invalid bytes: \xA9\xC3 becomes \xC3\xA9, which is the single character é,
  // and a second reversal leaves it as it is instead of restoring the text.
  if (IsValid(text)) {
    if (ReverseText(ReverseText(text)) != text) return "ReverseText twice is not the text";
    if (utf8::CharCount(DoubleChars(text)) != 2 * count) return "DoubleChars length";
  }
  return "";
}

std::string CheckLineDecorations(std::string_view text) {
  const std::string normalized = Normalized(text);
  const std::size_t crs = CrCount(text);
  const std::string mirrored = MirrorText(text);
  const std::string flipped = FlipText(text);
  const std::string doubled = DoubleLineChars(text);
  const std::string indented = IndentLines(text);
  const std::string unindented = UnindentLines(text);
  for (const std::string* out : {&mirrored, &flipped, &doubled, &indented, &unindented}) {
    if (CrCount(*out) != crs) return "a line decoration changed the number of lines";
    if (!LineBreaksAreCrLf(*out)) return "a line decoration left a line break that is not CR LF";
  }
  // Compared with the normalized text, not the original, because a bare CR has become CR LF and a
  // lone LF is gone by then.
  if (UnindentLines(indented) != normalized) return "UnindentLines does not undo IndentLines";
  if (text.empty() && indented != " ") return "IndentLines of the empty text is not one blank";
  if (IsValid(text)) {
    if (MirrorText(mirrored) != normalized) return "MirrorText twice is not the text";
    const std::size_t chars = utf8::CharCount(normalized);
    // Line breaks are not doubled. Each has two characters, so the result has 2 * (chars - 2 *
    // crs) + 2 * crs of them. For "é\r" the normalized text has 3 characters and 1 CR, giving 4:
    // "éé\r\n".
    if (utf8::CharCount(doubled) != 2 * chars - 2 * crs) {
      return "DoubleLineChars did not double every character";
    }
    // Shorter is allowed, since two apostrophes flip to a single comma.
    if (utf8::CharCount(flipped) > chars) return "FlipText made the text longer";
    // Without the characters that FlipText exchanges, it only turns the order of the lines.
    const std::string plain = Without(text, "/\\¯_,'`´.‘’ˆ¸„\"");
    std::vector<std::string> lines = Lines(plain);
    std::vector<std::string> reversed(lines.rbegin(), lines.rend());
    if (FlipText(plain) != (plain.empty() ? "" : Join(reversed))) {
      return "FlipText did more than turn the order of the lines";
    }
  }
  return "";
}

// Decorations write only characters of code page 1252: a text that the code page can hold comes
// back as one it can hold.
std::string CheckCodePage(std::string_view raw) {
  // The raw bytes are read as code page characters, so this check needs no valid UTF-8: é arrives
  // as two characters.
  const std::string text = AnsiToUtf8(raw);
  for (const NamedDecoration& d : AllDecorations()) {
    const std::string out = d.apply(text);
    // A character the code page lacks cannot survive the way there and back, so any difference
    // gives it away.
    if (!IsValid(out) || AnsiToUtf8(Utf8ToAnsi(out)) != out) {
      return std::string(d.name) + " wrote a character outside code page 1252";
    }
  }
  return "";
}

}  // namespace

std::string CheckTextProperties(std::string_view data) {
  std::int32_t n = 1;
  if (!data.empty()) {
    // Through a signed byte the line number runs from -128 to 127, so \xFF asks for line -1. Empty
    // data leaves it at 1 with three empty parts.
    n = static_cast<std::int8_t>(data[0]);
    data.remove_prefix(1);
  }
  // The parts are separated by NUL bytes: text, sought text, replacement.
  std::string_view parts[3];
  for (std::string_view& part : parts) {
    const std::size_t end = data.find('\0');
    // Without a further NUL, `end` is npos and the part takes all that is left, so the later parts
    // are empty. Whatever follows a third NUL is ignored.
    part = data.substr(0, end);
    data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
  }
  const auto& [text, sought, replacement] = parts;
  // The results are thrown away: this only shows that each decoration gets through arbitrary
  // bytes.
  for (const NamedDecoration& d : AllDecorations()) d.apply(text);  // on invalid text too
  // The list is built before the loop starts, so all five checks run even if the first one fails;
  // their order decides which failure is reported.
  for (const std::string& failure :
       {CheckReplaceAndSwap(text, sought, replacement), CheckLines(text, n), CheckCharacters(text),
        CheckLineDecorations(text), CheckCodePage(text)}) {
    if (!failure.empty()) return failure;
  }
  return "";
}

}  // namespace idle
