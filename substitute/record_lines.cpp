/*
 * Turns a client event into one line of tab-separated text and parses such a line back. RecordLine
 * escapes the free-text fields, so that a tab in the line is always a separator and a line break
 * never falls inside it. ParseRecordLine therefore splits first and unescapes afterwards, and
 * gives nothing at all if one field is wrong. Both directions share the word tables, so a word
 * changed there changes in both.
 */
#include "substitute/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace idle {
namespace {

// A kind without an entry here is written with an empty kind field, and ParseRecordLine turns such
// a line down.
constexpr std::pair<ClientEvent::Kind, std::string_view> kKinds[] = {
    {ClientEvent::Kind::kChatLine, "chat"},          {ClientEvent::Kind::kSentIm, "sent-im"},
    {ClientEvent::Kind::kReceivedIm, "received-im"}, {ClientEvent::Kind::kDialog, "dialog"},
    {ClientEvent::Kind::kKeyword, "keyword"},
};

constexpr std::pair<ImOutcome, std::string_view> kOutcomes[] = {
    {ImOutcome::kDelivered, "delivered"},
    {ImOutcome::kImsOn, "ims-on"},
    {ImOutcome::kImsOff, "ims-off"},
    {ImOutcome::kRefused, "refused"},
};

// The backslash is escaped too, or a typed backslash and t would read back as a tab: a real tab
// becomes \t, the two typed characters become \\t.
std::string Escape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (const char c : field) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      out += field[i];
      continue;
    }
    // Steps on to the letter after the backslash; a field that ends in a lone backslash is
    // refused.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'n':
        out += '\n';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Empty fields are kept, so a line without tabs gives one field and two tabs in a row give an
// empty one between them. The views point into the caller's text and are valid only as long as it
// is.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

}  // namespace

std::string RecordLine(const ClientEvent& event) {
  char time[32];
  // Rounds to thousandths, so 1.5 is written as 1.500 and finer differences are lost on the way
  // back.
  std::snprintf(time, sizeof time, "%.3f", event.time);
  std::string_view kind;
  for (const auto& [k, word] : kKinds) {
    if (k == event.kind) kind = word;
  }
  std::string_view outcome;
  for (const auto& [o, word] : kOutcomes) {
    if (event.kind == ClientEvent::Kind::kSentIm && o == event.outcome) outcome = word;
  }
  return std::string(time) + '\t' + std::string(kind) + '\t' + Escape(event.room) + '\t' +
         Escape(event.who) + '\t' + Escape(event.text) + '\t' + std::string(outcome);
}

std::optional<ClientEvent> ParseRecordLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitTabs(line);
  // The empty time needs its own check: strtod would read nothing and stop at the start, which is
  // also the end, and so pass the test below.
  if (fields.size() != 6 || fields[0].empty()) return std::nullopt;
  ClientEvent event;
  const std::string time(fields[0]);
  char* end = nullptr;
  event.time = std::strtod(time.c_str(), &end);
  // The number must use up the whole field, so "1.5x" is refused.
  if (end != time.c_str() + time.size()) return std::nullopt;
  bool known = false;
  for (const auto& [kind, word] : kKinds) {
    if (word == fields[1]) {
      event.kind = kind;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  const bool sent = event.kind == ClientEvent::Kind::kSentIm;
  // A kind other than a sent message must have an empty outcome; a sent one starts as unknown
  // until its word is found in the table.
  known = !sent && fields[5].empty();
  for (const auto& [outcome, word] : kOutcomes) {
    if (sent && word == fields[5]) {
      event.outcome = outcome;
      known = true;
    }
  }
  if (!known) return std::nullopt;
  std::optional<std::string> room = Unescape(fields[2]);
  std::optional<std::string> who = Unescape(fields[3]);
  std::optional<std::string> text = Unescape(fields[4]);
  if (!room || !who || !text) return std::nullopt;
  event.room = std::move(*room);
  event.who = std::move(*who);
  event.text = std::move(*text);
  return event;
}

}  // namespace idle
