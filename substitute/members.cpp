#include "idle/substitute/members.h"

#include "idle/platform/ascii.h"

namespace idle {

std::string ScreenNameKey(std::string_view name) {
  std::string key;
  for (char c : name) {
    if (c != ' ') key.push_back(ascii::Lower(c));
  }
  return key;
}

void Members::Set(const Member& member) { by_key_[ScreenNameKey(member.name)] = member; }

const Member* Members::Find(std::string_view name) const {
  auto it = by_key_.find(ScreenNameKey(name));
  return it == by_key_.end() ? nullptr : &it->second;
}

}  // namespace idle
