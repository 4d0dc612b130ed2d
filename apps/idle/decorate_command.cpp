#include "apps/idle/decorate_command.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "text/decorations.h"

namespace idle {
namespace {

// The name as it can stand in one line of a message: control characters become "?".
std::string Printable(const std::string& name) {
  std::string out = name;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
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
    err << "idle: no decoration named \"" << Printable(name)
        << "\" (idle --decorate list shows the names)\n";
    return 2;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    err << "idle: cannot read the text to decorate\n";
    return 1;
  }
  out << decoration(text);
  out.flush();
  if (!out) {
    err << "idle: cannot write the decorated text\n";
    return 1;
  }
  return 0;
}

}  // namespace idle
