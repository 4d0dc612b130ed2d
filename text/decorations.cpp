#include "idle/text/decorations.h"

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

#include "idle/platform/event_pump.h"
#include "idle/text/text_utils.h"

namespace idle {
namespace {

using Step = std::pair<std::string_view, std::string_view>;  // sought, replacement

std::string ApplySteps(std::string_view text, std::initializer_list<Step> steps) {
  std::string out(text);
  for (const auto& [sought, replacement] : steps) out = ReplaceText(out, sought, replacement);
  return out;
}

// The lines of the text as the line decorations see them: the text with CR LF put after it, cut
// into lines, without the empty line that CR LF makes at the end. The empty text is one empty
// line. Cutting the text once keeps the decorations linear instead of calling GetLine per line.
std::vector<std::string> WorkLines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\r') {
      lines.emplace_back();
    } else if (c != '\n') {
      lines.back() += c;  // CR and LF never sit inside a longer character
    }
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}

}  // namespace

std::string BreakBars(std::string_view text) { return ApplySteps(text, {{"|", "¦"}}); }
std::string RemoveSpaces(std::string_view text) { return ApplySteps(text, {{" ", ""}}); }
std::string StyleOverlines1(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "º°°°'"}}); }
std::string StyleOverlines2(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "`'¯`“"}}); }
std::string StyleOverlines3(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "`**¯"}}); }
std::string StyleOverlines4(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "ª‘ª‘ª‘"}}); }
std::string StyleOverlines5(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "°'°'°'"}}); }
std::string StyleOverlines6(std::string_view text) { return ApplySteps(text, {{"¯¯¯", "”‘”‘”‘"}}); }
std::string StyleOverlines7(std::string_view text) { return ApplySteps(text, {{"¯¯¯¯", "¯`v´¯"}}); }
std::string StyleOverlines8(std::string_view text) {
  return ApplySteps(text, {{"¯¯¯¯¯", "¯\\,/¯'v'"}});
}
std::string StyleOverlines9(std::string_view text) {
  return ApplySteps(text, {{"¯¯¯¯¯¯", "¯\\(¯)/\"¯"}});
}
std::string StyleUnderlines1(std::string_view text) {
  return ApplySteps(text, {{"___", "_')\\."}});
}
std::string StyleUnderlines2(std::string_view text) {
  return ApplySteps(text, {{"___", "¸‚¸‚¸‚"}});
}
std::string StyleUnderlines3(std::string_view text) {
  return ApplySteps(text, {{"___", "¸¡¸¡¸¡"}});
}
std::string StyleUnderlines4(std::string_view text) {
  return ApplySteps(text, {{"___", "î,î,î,"}});
}
std::string StyleUnderlines5(std::string_view text) {
  return ApplySteps(text, {{"___", "-‚„‚¸‚"}});
}

std::string ConvertSlashesToParens(std::string_view text) {
  return ApplySteps(text, {{"\\", ")"}, {"/", "("}});
}
std::string ConvertSlashesToBrackets(std::string_view text) {
  return ApplySteps(text, {{"\\", "]"}, {"/", "["}});
}
std::string ConvertSlashesToBraces(std::string_view text) {
  return ApplySteps(text, {{"\\", "}"}, {"/", "{"}});
}
std::string ConvertBracketsToSlashes(std::string_view text) {
  return ApplySteps(text,
                    {{"}", "\\"}, {"{", "/"}, {"]", "\\"}, {"[", "/"}, {")", "\\"}, {"(", "/"}});
}

std::string EdgeBarsWithSemicolons(std::string_view text) {
  return ApplySteps(text, {{" |", ";|"}, {"| ", "|;"}});
}
std::string EdgeBarsWithDashes(std::string_view text) {
  return ApplySteps(text, {{"   |", "-=|"}, {"|   ", "|=-"}});
}
std::string EdgeBarsWithZigzags(std::string_view text) {
  return ApplySteps(text, {{"      |", "--^v^|"}, {"|      ", "|^v^--"}});
}
std::string TildeBarOverlines(std::string_view text) {
  return ApplySteps(text, {{"|¯¯", "|'˜¯"}, {"¦¯¯", "¦'˜¯"}});
}

std::string CurlSlashes(std::string_view text) {
  return ApplySteps(text, {{"/ ", ",´"}, {"\\ ", "`,"}, {" /", ",´"}, {" \\", "`,"}});
}
std::string CurlSlashesAndBars(std::string_view text) {
  return ApplySteps(
      text, {{"|", "¦"}, {"/ ", ",´"}, {"\\ ", "`,"}, {" /", ",´"}, {" \\", "`,"}, {";", ":"}});
}
std::string StraightenSlashes(std::string_view text) {
  return ApplySteps(text, {{"¦", "|"}, {",´", "/ "}, {"`,", " \\"}, {":", ";"}});
}
std::string DotLines(std::string_view text) {
  return ApplySteps(text,
                    {{"¯", "¨¨"}, {"/", ".·"}, {"\\", "·."}, {"|", ":"}, {"_", ".."}, {"¦", ":"}});
}
std::string ShadeStrokes(std::string_view text) {
  // The longest run of blanks goes first, so that the blanks nearest a stroke are shaded as one.
  return ApplySteps(text, {{"|", "¦"},
                           {"   ¦", ".:;¦"},
                           {"  ¦", ":;¦"},
                           {" ¦", ";¦"},
                           {"   /", ".:;/"},
                           {"  /", ":;/"},
                           {" /", ";/"},
                           {"   \\", ".:;\\"},
                           {"  \\", ":;\\"},
                           {" \\", ";\\"},
                           {"   '", ".:;'"},
                           {"  '", ":;'"},
                           {" '", ";'"}});
}

std::string MirrorText(std::string_view text) {
  if (text.empty()) return std::string();
  std::vector<std::string> lines = WorkLines(text);
  for (std::string& line : lines) line = ReverseText(line);
  std::string out = JoinCrLf(lines);
  for (const auto& [a, b] : std::initializer_list<Step>{
           {"/", "\\"}, {"[", "]"}, {"{", "}"}, {"(", ")"}, {"«", "»"}, {"‹", "›"}, {"<", ">"}}) {
    out = SwapText(out, a, b);
  }
  return out;
}

std::string FlipText(std::string_view text) {
  if (text.empty()) return std::string();
  // `text` is read once, before any events run: a handler run by DoEvents may change the
  // string it views.
  std::vector<std::string> lines = WorkLines(text);
  std::string out;
  for (std::size_t i = lines.size(); i > 0; --i) {
    DoEvents();
    out += lines[i - 1];
    if (i > 1) out += "\r\n";
  }
  DoEvents();  // for the empty line that closes the built text
  out = SwapText(out, "/", "\\");
  out = SwapText(out, "¯", "_");
  out = SwapText(out, ",", "'");
  out = ReplaceText(out, ",,", ",");
  out = ReplaceText(out, "`", ",");
  out = SwapText(out, "´", ".");
  out = ReplaceText(out, "‘", ".");
  out = ReplaceText(out, "’", ",");
  out = SwapText(out, "ˆ", "¸");
  out = SwapText(out, "„", "\"");
  return out;
}

std::string DoubleLineChars(std::string_view text) {
  if (text.empty()) return std::string();
  std::vector<std::string> lines = WorkLines(text);
  for (std::string& line : lines) line = DoubleChars(line);
  return JoinCrLf(lines);
}

std::string IndentLines(std::string_view text) {
  // Every line gets its blank, however its line break was written. (Cutting the built text to
  // the input's length plus one per line would lose a character for each bare CR and leave a
  // stray CR after a text with LF alone; the result here is the same for CR LF text.)
  std::vector<std::string> lines = WorkLines(text);
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    DoEvents();
    if (i > 0) out += "\r\n";
    out += ' ';
    out += lines[i];
  }
  DoEvents();  // for the empty line that closes the built text
  return out;
}

std::string UnindentLines(std::string_view text) {
  std::vector<std::string> lines = WorkLines(text);
  for (std::string& line : lines) {
    if (!line.empty()) line = line.substr(GetCharAt(line, 1).size());
  }
  return JoinCrLf(lines);
}

std::span<const NamedDecoration> AllDecorations() {
  static constexpr std::array<NamedDecoration, 34> kDecorations = {{
      {"BreakBars", BreakBars},
      {"RemoveSpaces", RemoveSpaces},
      {"StyleOverlines1", StyleOverlines1},
      {"StyleOverlines2", StyleOverlines2},
      {"StyleOverlines3", StyleOverlines3},
      {"StyleOverlines4", StyleOverlines4},
      {"StyleOverlines5", StyleOverlines5},
      {"StyleOverlines6", StyleOverlines6},
      {"StyleOverlines7", StyleOverlines7},
      {"StyleOverlines8", StyleOverlines8},
      {"StyleOverlines9", StyleOverlines9},
      {"StyleUnderlines1", StyleUnderlines1},
      {"StyleUnderlines2", StyleUnderlines2},
      {"StyleUnderlines3", StyleUnderlines3},
      {"StyleUnderlines4", StyleUnderlines4},
      {"StyleUnderlines5", StyleUnderlines5},
      {"ConvertSlashesToParens", ConvertSlashesToParens},
      {"ConvertSlashesToBrackets", ConvertSlashesToBrackets},
      {"ConvertSlashesToBraces", ConvertSlashesToBraces},
      {"ConvertBracketsToSlashes", ConvertBracketsToSlashes},
      {"EdgeBarsWithSemicolons", EdgeBarsWithSemicolons},
      {"EdgeBarsWithDashes", EdgeBarsWithDashes},
      {"EdgeBarsWithZigzags", EdgeBarsWithZigzags},
      {"TildeBarOverlines", TildeBarOverlines},
      {"CurlSlashes", CurlSlashes},
      {"CurlSlashesAndBars", CurlSlashesAndBars},
      {"StraightenSlashes", StraightenSlashes},
      {"DotLines", DotLines},
      {"ShadeStrokes", ShadeStrokes},
      {"MirrorText", MirrorText},
      {"FlipText", FlipText},
      {"DoubleLineChars", DoubleLineChars},
      {"IndentLines", IndentLines},
      {"UnindentLines", UnindentLines},
  }};
  return kDecorations;
}

Decoration FindDecoration(std::string_view name) {
  for (const NamedDecoration& d : AllDecorations()) {
    if (d.name == name) return d.apply;
  }
  return nullptr;
}

}  // namespace idle
