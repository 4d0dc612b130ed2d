/*
 * Carries out room links: every prefix gets a keyword handler, and all handlers end in Enter.
 * Enter settles refusal, an already open room and capacity before it touches any window, so a
 * failed link leaves the user where they were. Listings and refused names are both keyed by
 * ScreenNameKey, so each lookup must convert its name first.
 */
#include "idle/substitute/room_directory.h"

namespace idle {
namespace {

constexpr const char* kPrefixes[] = {"61-2-", "2-2-", "21-2-"};

}  // namespace

RoomDirectory::RoomDirectory(ClientCore& core, ClientFrame& frame, ChatRooms& rooms,
                             Dialogs& dialogs)
    : core_(core), rooms_(rooms), dialogs_(dialogs) {
  for (const char* prefix : kPrefixes) {
    // The handler keeps this, so the directory must outlive the frame's use of it; prefix points
    // at a literal and needs no copy.
    frame.AddKeyword(std::string(kKeyword) + prefix,
                     [this, prefix](const std::string& name) { Enter(prefix, name); });
  }
}

void RoomDirectory::Add(const RoomListing& room) { listings_[ScreenNameKey(room.name)] = room; }

void RoomDirectory::Refuse(const std::string& name) { refused_.insert(ScreenNameKey(name)); }

const RoomListing* RoomDirectory::Find(const std::string& name) const {
  auto it = listings_.find(ScreenNameKey(name));
  return it == listings_.end() ? nullptr : &it->second;
}

Hwnd RoomDirectory::OpenWindow(const std::string& key) const {
  for (Hwnd window : rooms_.Windows()) {
    if (ScreenNameKey(rooms_.NameOf(window)) == key) return window;
  }
  return 0;
}

void RoomDirectory::Enter(const std::string& prefix, const std::string& name) {
  const std::string key = ScreenNameKey(name);
  if (key.empty() || refused_.count(key) > 0) {
    dialogs_.Show(kRefusedText);
    Record(prefix, name, "", RoomEntryOutcome::kRefused);
    return;
  }
  if (const Hwnd open = OpenWindow(key)) {  // already there
    core_.host().BringToTop(open);
    Record(prefix, name, rooms_.NameOf(open), RoomEntryOutcome::kEntered);
    return;
  }
  auto listing = listings_.find(key);
  // The added 1 is the user: 22 people make 23 and fit, 23 make 24 and do not.
  if (listing != listings_.end() &&
      (listing->second.full || listing->second.people.size() + 1 > kCapacity)) {
    dialogs_.Show(kFullText);
    Record(prefix, name, "", RoomEntryOutcome::kFull);
    return;
  }
  const RoomEntryOutcome outcome =
      listing == listings_.end() ? RoomEntryOutcome::kCreated : RoomEntryOutcome::kEntered;
  if (listing == listings_.end()) listing = listings_.emplace(key, RoomListing{name}).first;
  // Closing comes after the last check that can turn the user away. The listing iterator survives
  // the insertions made there, as a map's iterators do.
  LeaveRooms();
  const RoomListing room = listing->second;  // leaving may have changed the listings
  if (rooms_.Open(room.name, room.people, true) == 0) return;  // the client is closing
  Record(prefix, name, room.name, outcome);
}

void RoomDirectory::LeaveRooms() {
  const std::string user = ScreenNameKey(core_.settings().screen_name);
  for (Hwnd window : rooms_.Windows()) {
    // An unlisted room gets an empty listing here, and its name next.
    RoomListing& listing = listings_[ScreenNameKey(rooms_.NameOf(window))];
    if (listing.name.empty()) listing.name = rooms_.NameOf(window);
    listing.people.clear();
    for (const std::string& person : rooms_.PeopleOf(window)) {
      // The user is left out because Enter counts them separately.
      if (ScreenNameKey(person) != user) listing.people.push_back(person);
    }
    core_.host().DestroyWindow(window);
  }
}

void RoomDirectory::Record(const std::string& prefix, const std::string& requested,
                           const std::string& room, RoomEntryOutcome outcome) {
  core_.records().Add(RoomEntryRecord{prefix, requested, room, outcome, core_.Now()});
}

}  // namespace idle
