/*
 * Turns a client event into one line of text and reads such a line back. A line holds the time,
 * the word for the kind, and then name="value" fields, with the outcome last when written. Both
 * directions share the same word tables, so a word is written and read alike. The reader is
 * strict: an unknown word or name, a repeated field or a bad quote makes it give nullopt instead
 * of a partly filled event.
 */
#include "idle/substitute/record_lines.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "idle/platform/codepage.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

using Kind = ClientEvent::Kind;

// These words stand in the written lines, so a changed word makes lines written before unreadable.
// A kind without an entry would be written with no word, and its line refused on reading.
constexpr std::pair<Kind, std::string_view> kKinds[] = {
    {Kind::kChatLine, "chat"},
    {Kind::kSentIm, "sent-im"},
    {Kind::kReceivedIm, "received-im"},
    {Kind::kDialog, "dialog"},
    {Kind::kKeyword, "keyword"},
    {Kind::kRoomEntry, "room-entry"},
    {Kind::kMemberCheckbox, "member-checkbox"},
    {Kind::kDialogDismissed, "dialog-dismissed"},
    {Kind::kWindowOpened, "window-opened"},
    {Kind::kWindowClosed, "window-closed"},
    {Kind::kSentMail, "sent-mail"},
    {Kind::kRemovedMail, "removed-mail"},
    {Kind::kMenuCommand, "menu-command"},
    {Kind::kCheckboxClick, "checkbox-click"},
    {Kind::kMailPreferences, "mail-preferences"},
    {Kind::kProfileRequest, "profile-request"},
    {Kind::kClosed, "closed"},
};

constexpr std::pair<ImOutcome, std::string_view> kImOutcomes[] = {
    {ImOutcome::kDelivered, "delivered"},
    {ImOutcome::kImsOn, "ims-on"},
    {ImOutcome::kImsOff, "ims-off"},
    {ImOutcome::kRefused, "refused"},
};

constexpr std::pair<RoomEntryOutcome, std::string_view> kRoomOutcomes[] = {
    {RoomEntryOutcome::kEntered, "entered"},
    {RoomEntryOutcome::kCreated, "created"},
    {RoomEntryOutcome::kFull, "full"},
    {RoomEntryOutcome::kRefused, "refused"},
};

constexpr std::pair<MailOutcome, std::string_view> kMailOutcomes[] = {
    {MailOutcome::kDelivered, "delivered"},
    {MailOutcome::kRefused, "refused"},
};

// The text fields, in the order a line gives them; the outcome comes last.
constexpr std::pair<std::string_view, std::string ClientEvent::*> kTexts[] = {
    {"room", &ClientEvent::room},          {"who", &ClientEvent::who},
    {"class", &ClientEvent::window_class}, {"subject", &ClientEvent::subject},
    {"text", &ClientEvent::text},          {"how", &ClientEvent::how},
};
constexpr std::string_view kOutcome = "outcome";

// Gives "" for a value the table lacks, which RecordLine then leaves out when it is an outcome.
template <typename T, std::size_t n>
std::string_view WordOf(const std::pair<T, std::string_view> (&words)[n], T value) {
  for (const auto& [v, word] : words) {
    if (v == value) return word;
  }
  return "";
}

// The way back from WordOf; `value` is left untouched when the word is not in the table.
template <typename T, std::size_t n>
bool ValueOf(const std::pair<T, std::string_view> (&words)[n], std::string_view word, T* value) {
  for (const auto& [v, w] : words) {
    if (w == word) {
      *value = v;
      return true;
    }
  }
  return false;
}

// The outcome's word for the kinds that have one, "" for the others.
std::string_view OutcomeWord(const ClientEvent& event) {
  switch (event.kind) {
    case Kind::kSentIm:
      return WordOf(kImOutcomes, event.outcome);
    case Kind::kRoomEntry:
      return WordOf(kRoomOutcomes, event.room_outcome);
    case Kind::kSentMail:
      return WordOf(kMailOutcomes, event.mail_outcome);
    default:
      return "";
  }
}

// Must name the same kinds as the switches in OutcomeWord and SetOutcome. A kind named here alone
// would be written without an outcome, and ParseRecordLine would refuse its line.
bool HasOutcome(Kind kind) {
  return kind == Kind::kSentIm || kind == Kind::kRoomEntry || kind == Kind::kSentMail;
}

// The kind picks the table, since "refused" stands in all three and means a different enum value
// in each. event->kind must therefore be set before the call.
bool SetOutcome(std::string_view word, ClientEvent* event) {
  switch (event->kind) {
    case Kind::kSentIm:
      return ValueOf(kImOutcomes, word, &event->outcome);
    case Kind::kRoomEntry:
      return ValueOf(kRoomOutcomes, word, &event->room_outcome);
    case Kind::kSentMail:
      return ValueOf(kMailOutcomes, word, &event->mail_outcome);
    default:
      return false;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a quoted value, as TraceText writes it, from the start of `rest`, and moves past it.
std::optional<std::string> TakeQuoted(std::string_view& rest) {
  // On any failure `rest` stays as it was; it moves only when the closing quote is found.
  if (rest.empty() || rest[0] != '"') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') {
      rest.remove_prefix(i + 1);
      return value;
    }
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;  // written escaped
    if (c != '\\') {
      value += c;
      continue;
    }
    // Steps on to the character after the backslash; a backslash at the very end escapes nothing.
    if (++i == rest.size()) return std::nullopt;
    switch (rest[i]) {
      case '"':
      case '\\':
        value += rest[i];
        break;
      case 't':
        value += '\t';
        break;
      case 'r':
        value += '\r';
        break;
      case 'n':
        value += '\n';
        break;
      case 'x': {
        // Two digits must follow the x. In \x41 they are 4 and 1, giving 4 * 16 + 1 = 65, the
        // letter A, and the loop then goes on after them.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = HexDigit(rest[i + 1]);
        const int low = HexDigit(rest[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        value += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;  // no closing quote
}

// The word at the start of `rest` up to `end` (or the end of the line), and moves past it.
std::string_view TakeUntil(std::string_view& rest, char end) {
  const std::size_t at = rest.find(end);
  const std::string_view word = rest.substr(0, at);
  // The end character itself stays in `rest`, so a caller can tell a found separator from the end
  // of the line.
  rest.remove_prefix(at == std::string_view::npos ? rest.size() : at);
  return word;
}

}  // namespace

// An instant message sent to Bob at 2.5 seconds, with the text hi, gives: 2.500 sent-im who="Bob"
// text="hi" outcome="delivered".
std::string RecordLine(const ClientEvent& event) {
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", event.time);
  std::string line = time;
  line += ' ';
  line += WordOf(kKinds, event.kind);
  const auto add = [&line](std::string_view name, const std::string& utf8) {
    // An empty field is left out altogether, and ParseRecordLine refuses an empty value in turn.
    if (utf8.empty()) return;
    line += ' ';
    line += name;
    line += '=';
    line += TraceText(utf8);
  };
  for (const auto& [name, field] : kTexts) add(name, AnsiToUtf8(event.*field));
  add(kOutcome, std::string(OutcomeWord(event)));
  return line;
}

std::optional<ClientEvent> ParseRecordLine(std::string_view line) {
  ClientEvent event;
  // The time: plain decimal seconds, as RecordLine writes them.
  const std::string time(TakeUntil(line, ' '));
  // Only digits and at most one dot pass, with a digit in front, so strtod never sees a sign, an
  // exponent or a word such as inf.
  if (time.empty() || time[0] == '.' ||
      time.find_first_not_of("0123456789.") != std::string::npos ||
      time.find('.') != time.rfind('.')) {
    return std::nullopt;
  }
  event.time = std::strtod(time.c_str(), nullptr);
  // A time alone is no event: a space and a kind must follow.
  if (line.empty()) return std::nullopt;
  line.remove_prefix(1);
  if (!ValueOf(kKinds, TakeUntil(line, ' '), &event.kind)) return std::nullopt;
  // One flag for each entry of kTexts and a last one for the outcome.
  bool seen[std::size(kTexts) + 1] = {};
  while (!line.empty()) {
    // TakeUntil and TakeQuoted stop right at this space. A line that ends in a space leaves an
    // empty name with no equals sign, and is refused just below.
    line.remove_prefix(1);  // the space before each field
    const std::string_view name = TakeUntil(line, '=');
    if (line.empty()) return std::nullopt;
    line.remove_prefix(1);
    std::optional<std::string> value = TakeQuoted(line);
    // After the closing quote only a space or the end of the line may come, so who="Bob"x is
    // refused.
    if (!value || value->empty() || (!line.empty() && line[0] != ' ')) return std::nullopt;
    std::size_t index = 0;
    while (index < std::size(kTexts) && kTexts[index].first != name) ++index;
    // An index past the table means a name not found there, which only the outcome may be; it then
    // uses the last flag.
    if (index == std::size(kTexts) && name != kOutcome) return std::nullopt;
    if (seen[index]) return std::nullopt;
    seen[index] = true;
    if (index < std::size(kTexts)) {
      // Text fields may come in any order here, though RecordLine writes them in the table's
      // order.
      event.*kTexts[index].second = std::move(*value);
    } else if (!SetOutcome(*value, &event)) {
      return std::nullopt;
    }
  }
  // A kind that has an outcome must state it, or the event would pass with the default one.
  if (HasOutcome(event.kind) && !seen[std::size(kTexts)]) return std::nullopt;
  return event;
}

}  // namespace idle
