#pragma once
// The client's mail as the service keeps it, and what the service answers: an item of mail as
// the client's lists show it, whether the service takes the removals the client asks for, and
// which addresses of a mail it refuses. Screen names compare without regard to case and spaces.

#include <map>
#include <string>
#include <vector>

#include "idle/substitute/client_core.h"

namespace idle {

// A mail of the client: its line in a mail list and its text. The client's own lines are the
// date, the sender (or, for sent mail, the addresses) and the subject, separated by Tabs.
struct MailItem {
  std::string line;
  std::string text = "";
  bool operator==(const MailItem&) const = default;
};

// A mail in the client's own form.
MailItem MailOf(const std::string& date, const std::string& sender, const std::string& subject,
                const std::string& text = "");

// The sender and the subject of a mail in the client's own form: what stands between the first
// and the second Tab, and everything after the second. A line with fewer Tabs has no sender,
// and is its subject whole.
std::string SenderOf(const MailItem& mail);
std::string SubjectOf(const MailItem& mail);

// An address that the service refuses, with the reason its report gives.
struct MailRefusal {
  std::string name;
  std::string reason;
  bool operator==(const MailRefusal&) const = default;
};

class MailService {
 public:
  // The reason given for "*", which is never a screen name, and for names the service does not
  // know.
  static constexpr const char* kNoSuchName = "Not a valid screen name";
  static constexpr const char* kUnknown = "Not a known member";

  explicit MailService(ClientCore& core) : core_(core) {}

  // Whether the service answers the client at all: when it does not, no removal the client
  // asks for is made and no mail sent comes back delivered or refused.
  void SetAnswers(bool answers) { answers_ = answers; }
  bool answers() const { return answers_; }
  // The seconds the service takes to make a removal (0: the list changes at once).
  void SetRemovalDelay(double seconds) { removal_delay_ = seconds; }
  double removal_delay() const { return removal_delay_; }

  // The service refuses mail to `name`, though it may know the member.
  void Refuse(const MailRefusal& refusal);
  // The addresses of an address line (screen names separated by commas) that the service
  // refuses, in order: "*", those refused by name (named as the refusal spells them), and those
  // it does not know (the user and the members the client knows are known), named as typed.
  // Empty names are passed over.
  std::vector<MailRefusal> Refused(const std::string& addresses) const;
  // The addresses of the line, trimmed, without the empty ones.
  static std::vector<std::string> Names(const std::string& addresses);

  // The date the client writes on the mail it sends.
  const std::string& today() const { return today_; }
  void SetToday(std::string today) { today_ = std::move(today); }

 private:
  ClientCore& core_;
  bool answers_ = true;
  double removal_delay_ = 0;
  std::map<std::string, MailRefusal> refusals_;  // by ScreenNameKey
  std::string today_ = "06/01/99";
};

}  // namespace idle
