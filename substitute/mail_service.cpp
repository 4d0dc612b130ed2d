/*
 * Splits mail lines at their Tabs and address lines at their commas, and checks the addresses
 * against the refusals by name, the user's own name and the members. Refusals are stored and
 * looked up under the same ScreenNameKey, so a name typed in another case still finds its refusal.
 */
#include "idle/substitute/mail_service.h"

#include <utility>

#include "idle/substitute/members.h"

namespace idle {

MailItem MailOf(const std::string& date, const std::string& sender, const std::string& subject,
                const std::string& text) {
  return MailItem{date + '\t' + sender + '\t' + subject, text};
}

namespace {

// Where the second Tab of the line stands, and the first before it; npos without two.
std::pair<std::size_t, std::size_t> Tabs(const std::string& line) {
  const std::size_t first = line.find('\t');
  if (first == std::string::npos) return {first, first};
  const std::size_t second = line.find('\t', first + 1);
  // With a single Tab both positions are npos, so callers need to test just the second.
  return {second == std::string::npos ? second : first, second};
}

}  // namespace

std::string SenderOf(const MailItem& mail) {
  const auto [first, second] = Tabs(mail.line);
  // In "05/01/99\tAnn\tLunch" the Tabs stand at 8 and 12, so the 3 characters from 9 give "Ann".
  return second == std::string::npos ? "" : mail.line.substr(first + 1, second - first - 1);
}

std::string SubjectOf(const MailItem& mail) {
  const auto [first, second] = Tabs(mail.line);
  return second == std::string::npos ? mail.line : mail.line.substr(second + 1);
}

void MailService::Refuse(const MailRefusal& refusal) {
  // A later refusal with the same key replaces the earlier one.
  refusals_[ScreenNameKey(refusal.name)] = refusal;
}

std::vector<std::string> MailService::Names(const std::string& addresses) {
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = addresses.find(',', start);
    const std::string name = TrimTyped(std::string_view(addresses).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!name.empty()) names.push_back(name);
    // Tested after the name is taken, since the last name has no comma behind it.
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

std::vector<MailRefusal> MailService::Refused(const std::string& addresses) const {
  std::vector<MailRefusal> refused;
  for (const std::string& name : Names(addresses)) {
    const std::string key = ScreenNameKey(name);
    // Tested before the map, so a refusal stored for "*" cannot change its reason.
    if (name == "*") {
      refused.push_back({name, kNoSuchName});
    } else if (auto it = refusals_.find(key); it != refusals_.end()) {
      refused.push_back(it->second);  // a member the service knows, named its own way
    } else if (key != ScreenNameKey(core_.settings().screen_name) &&
               core_.members().Find(name) == nullptr) {
      refused.push_back({name, kUnknown});
    }
  }
  return refused;
}

}  // namespace idle
