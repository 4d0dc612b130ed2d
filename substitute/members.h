#pragma once
// The members of the service as the client knows them: who is online and who takes instant
// messages. Screen names are the same whatever their case and spaces.

#include <map>
#include <string>
#include <string_view>

namespace idle {

// A member of the service as the client learns of them.
struct Member {
  std::string name;
  bool online = true;
  bool accepts_ims = true;
  bool operator==(const Member&) const = default;
};

// The form of a screen name under which its spellings compare equal: lower case, without spaces.
std::string ScreenNameKey(std::string_view name);

class Members {
 public:
  // Adds the member, or replaces the one of the same name.
  void Set(const Member& member);
  // The member of that name, or null when the client does not know them.
  const Member* Find(std::string_view name) const;

 private:
  std::map<std::string, Member> by_key_;
};

}  // namespace idle
