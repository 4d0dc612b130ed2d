#include "idle/apps/idle/decorate_command.h"

#include <algorithm>
#include <array>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "idle/apps/operations/quoted.h"
#include "idle/platform/ascii.h"
#include "idle/text/decorations.h"

namespace idle {
namespace {

// The decorations that work line by line. Their line model splits at CR alone and joins with
// CR LF, so the command hands them the lines joined with CR and puts the input's own line ends
// back into what they give.
constexpr std::array<Decoration, 5> kLineDecorations = {MirrorText, FlipText, IndentLines,
                                                        DoubleLineChars, UnindentLines};

// A text taken apart at its line ends (CR LF, LF or CR). A line end at the very end closes the
// last line and is kept apart as `final_end`, so that "a\nb\n" is two lines, as a file's are.
struct LineEnds {
  std::string joined;                  // the lines joined with CR
  std::vector<std::string_view> ends;  // the line ends between them, in order
  std::string_view final_end;
};

LineEnds SplitLineEnds(std::string_view text) {
  LineEnds split;
  const std::vector<ascii::Line> lines = ascii::SplitLines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      split.joined += '\r';
      split.ends.push_back(lines[i - 1].end);
    }
    split.joined += lines[i].text;
  }
  if (!lines.empty()) split.final_end = lines.back().end;
  return split;
}

// `decorated`'s CR LF line ends replaced by the input's, one for one in order (the last one
// again, should there be more), then the input's final line end.
std::string WithLineEnds(std::string_view decorated, const LineEnds& input) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t pos = 0; pos < decorated.size();) {
    const std::size_t stop = decorated.find("\r\n", pos);
    if (stop == std::string_view::npos || input.ends.empty()) {
      out += decorated.substr(pos);
      break;
    }
    out += decorated.substr(pos, stop - pos);
    out += input.ends[std::min(next++, input.ends.size() - 1)];
    pos = stop + 2;
  }
  out += input.final_end;
  return out;
}

std::string Apply(Decoration decoration, const std::string& text) {
  const bool by_lines = std::find(kLineDecorations.begin(), kLineDecorations.end(), decoration) !=
                        kLineDecorations.end();
  if (!by_lines) return decoration(text);
  const LineEnds split = SplitLineEnds(text);
  return WithLineEnds(decoration(split.joined), split);
}

// All of `in`; nullopt when reading it fails (a stream whose buffer reports an error sets its
// bad bit).
std::optional<std::string> ReadAll(std::istream& in) {
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

int RunDecorate(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err) {
  if (args.size() != 1) {
    err << "usage: idle --decorate NAME (idle --decorate list shows the names)\n";
    return 2;
  }
  const std::string& name = args[0];
  if (name == "list") {
    for (const NamedDecoration& d : AllDecorations()) out << d.name << '\n';
    out.flush();
    if (!out) {
      err << "idle: cannot write the list of decorations\n";
      return 1;
    }
    return 0;
  }
  const Decoration decoration = FindDecoration(name);
  if (decoration == nullptr) {
    err << "idle: no decoration named " << Quoted(name)
        << " (idle --decorate list shows the names)\n";
    return 2;
  }
  const std::optional<std::string> text = ReadAll(in);
  if (!text) {
    err << "idle: cannot read the text to decorate\n";
    return 1;
  }
  out << Apply(decoration, *text);
  out.flush();
  if (!out) {
    err << "idle: cannot write the decorated text\n";
    return 1;
  }
  return 0;
}

}  // namespace idle
