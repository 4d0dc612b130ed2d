#include "apps/idle/call_record.h"

#include <cstdio>
#include <string_view>

#include "platform/codepage.h"
#include "platform/trace.h"
#include "substitute/record_lines.h"

namespace idle {
namespace {

// ` NAME="VALUE"`, the value in UTF-8 and written as the trace writes texts: quotes,
// backslashes and control characters escaped. Nothing for an empty value.
void AddField(std::string& line, std::string_view name, const std::string& ansi) {
  if (ansi.empty()) return;
  line += ' ';
  line += name;
  line += '=';
  line += TraceText(AnsiToUtf8(ansi));
}

// Field `n` (from 0) of a record file's line.
std::string FieldOf(const std::string& record_line, int n) {
  std::size_t begin = 0;
  for (int i = 0; i < n && begin != std::string::npos; ++i) {
    begin = record_line.find('\t', begin);
    if (begin != std::string::npos) ++begin;
  }
  if (begin == std::string::npos) return "";
  return record_line.substr(begin, record_line.find('\t', begin) - begin);
}

}  // namespace

std::string CallRecordLine(const ClientEvent& event) {
  // The kind's name and a sent message's outcome as the record files write them.
  const std::string record_line = RecordLine(event);
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", event.time);
  std::string line = std::string(time) + ' ' + FieldOf(record_line, 1);
  AddField(line, "room", event.room);
  AddField(line, "who", event.who);
  AddField(line, "class", event.window_class);
  AddField(line, "subject", event.subject);
  AddField(line, "text", event.text);
  AddField(line, "how", event.how);
  AddField(line, "outcome", FieldOf(record_line, 5));
  return line;
}

}  // namespace idle
