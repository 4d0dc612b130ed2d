#pragma once
// The service's chat rooms as the client enters them. A room link, "aol://2719:" with one of
// the prefixes "61-2-", "2-2-" or "21-2-" followed by a room name, typed into the keyword box
// opens, a moment later, the room of that name: its chat room window, captioned with the name
// as the service spells it, with the room's people and the user. The user is in one room at a
// time: the rooms open before close as the new one opens. A name the service does not have
// makes a new, empty room of that name, as the service does; a room that is full (listed so,
// or holding kCapacity people with the user) and a name the service refuses open the client's
// "America Online" dialog instead, and the user stays where they were. Room names compare as
// screen names do (letter case and spaces aside). Every link opened is recorded, with what it
// led to.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/chat_rooms.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/dialogs.h"
#include "idle/substitute/frame.h"

namespace idle {

// A room of the service: its name, the people in it (the user not counted), and whether it
// takes no one more whatever its count.
struct RoomListing {
  std::string name;
  std::vector<std::string> people = {};
  bool full = false;
};

class RoomDirectory {
 public:
  // The people a room holds at most, the user counted.
  static constexpr std::size_t kCapacity = 23;
  static constexpr const char* kKeyword = "aol://2719:";
  static constexpr const char* kFullText =
      "Sorry, the room you requested is full. Please try again later.";
  static constexpr const char* kRefusedText =
      "That room name is not available. Please choose another name.";

  // Adds the room links to the frame's keyword box.
  RoomDirectory(ClientCore& core, ClientFrame& frame, ChatRooms& rooms, Dialogs& dialogs);
  RoomDirectory(const RoomDirectory&) = delete;
  RoomDirectory& operator=(const RoomDirectory&) = delete;

  // Lists the room, or replaces the listing of the same name.
  void Add(const RoomListing& room);
  // From now on the service refuses rooms of this name.
  void Refuse(const std::string& name);
  // The listing of that name, or null.
  const RoomListing* Find(const std::string& name) const;

  // What the link with this prefix and room name does, at once.
  void Enter(const std::string& prefix, const std::string& name);

 private:
  // The room window of that name that is open, or 0.
  Hwnd OpenWindow(const std::string& key) const;
  // Closes every open room, keeping who is in it (the user aside) in its listing.
  void LeaveRooms();
  void Record(const std::string& prefix, const std::string& requested, const std::string& room,
              RoomEntryOutcome outcome);

  ClientCore& core_;
  ChatRooms& rooms_;
  Dialogs& dialogs_;
  std::map<std::string, RoomListing> listings_;  // by ScreenNameKey of the name
  std::set<std::string> refused_;                // keys
};

}  // namespace idle
