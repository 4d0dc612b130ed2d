#include "idle/aol/mail/mail_errors.h"

#include <optional>
#include <string_view>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/text/text_utils.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

// The report's text, or nullopt without an "Error" window.
std::optional<std::string> Report() {
  const Hwnd error = FindChild(FindMdiArea(), 0, "AOL Child", "Error");
  if (error == 0) return std::nullopt;
  return GetControlText(FindChild(error, 0, "_AOL_View", nullptr));
}

}  // namespace

std::int32_t CountMailErrors() {
  const std::optional<std::string> report = Report();
  return report ? CountLines(*report) - 2 : 0;
}

std::string GetMailErrorName(std::int32_t n) {
  const std::optional<std::string> report = Report();
  if (!report) return "";
  const std::int32_t lines = CountLines(*report);
  if (n > lines - 2 || n < 1) return "";
  const std::string line = GetLine(*report, n + 2);
  const std::size_t dash = line.find('-');
  if (dash == std::string::npos) return "";  // not a line of a refused name
  // The name ends before the character that precedes the "-".
  const std::size_t before = utf8::CharCount(std::string_view(line).substr(0, dash));
  if (before < 2) return "";
  return line.substr(0, utf8::ByteOffsetOfChar(line, before - 1));
}

}  // namespace idle
