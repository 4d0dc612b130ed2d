#pragma once
// The client's chat rooms: an "AOL Child" window in the MDI area with the room's view, the
// user's input box and the people list. Enter in the input box posts its line to that room;
// the view shows every line the room received, one "NAME:<Tab>text" each, and every line is
// recorded. Each entry of the people list leads to the person's name in the client's memory,
// as the real client's records do. A double click on the list opens its selected entry (the
// family that shows members hears of it); another person's lines, when ignored in a room, are
// recorded but no longer shown in its view. A client that runs for days may keep only the
// latest lines in its views (LimitViews).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/frame.h"

namespace idle {

class ChatRooms {
 public:
  ChatRooms(ClientCore& core, const ClientFrame& frame) : core_(core), frame_(frame) {}
  ChatRooms(const ChatRooms&) = delete;
  ChatRooms& operator=(const ChatRooms&) = delete;

  // Puts a room on top of the MDI area with these people in its list (the user among them
  // when `with_user` and signed on: at `user_at`, or at the end when that is past them), and
  // gives its window; 0 when the area is gone.
  static constexpr std::size_t kUserLast = static_cast<std::size_t>(-1);
  Hwnd Open(const std::string& name, const std::vector<std::string>& people, bool with_user,
            std::size_t user_at = kUserLast);
  // The first opened room of this name, or 0. The calls by name below act on that room.
  Hwnd Find(const std::string& name) const;
  void AddPerson(const std::string& room, const std::string& name);
  void RemovePerson(const std::string& room, const std::string& name);
  // Another person's line, as the room receives it.
  void Say(const std::string& room, const std::string& sender, const std::string& text);
  // The same for the room of that window, whatever its name.
  void SayIn(Hwnd room_window, const std::string& sender, const std::string& text);
  // Puts `text` into the room's input box, as typed and not yet sent.
  void SetInput(Hwnd room_window, const std::string& text);
  // The client's memory no longer holds the record of entry `index` (from 0): its item data
  // leads nowhere, and a read of its name fails.
  void LoseRecord(Hwnd room_window, std::size_t index);
  // The text of the room's view ("" when there is no such room).
  std::string View(const std::string& room) const;
  // From now on each room's view keeps the latest of its lines, whole, that fill `bytes`, and
  // at most about twice as many: once it holds more, the oldest go, as they scroll away. For a
  // client that runs for days; 0 (the default) keeps every line.
  void LimitViews(std::size_t bytes) { view_limit_ = bytes; }

  // The open rooms' windows, and a room's name and people by its window.
  std::vector<Hwnd> Windows() const;
  std::string NameOf(Hwnd room_window) const;
  std::vector<std::string> PeopleOf(Hwnd room_window) const;

  // Heard when the people list of a room is double-clicked with an entry selected.
  using EntryAction = std::function<void(Hwnd room_window, const std::string& person)>;
  void OnEntryOpened(EntryAction action) { entry_opened_ = std::move(action); }
  // Whether the person's lines show in the room's view (names compare as screen names).
  void SetIgnored(Hwnd room_window, const std::string& person, bool ignored);
  bool Ignored(Hwnd room_window, const std::string& person) const;

 private:
  struct Room {
    std::string name;
    Hwnd view = 0;
    Hwnd input = 0;
    Hwnd people = 0;
    bool view_has_lines = false;
    std::size_t view_size = 0;  // what the client has put in the view since it last cut it
    std::vector<std::string> names;                               // the people list's entries
    std::vector<std::pair<std::uint32_t, std::uint32_t>> memory;  // each entry's record, block
    std::set<std::string> ignored;                                // by screen name key
  };

  Room* FindRoom(const std::string& name);
  void AddPersonTo(Room& room, const std::string& name);
  LRESULT InputHandler(Hwnd room_window, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT PeopleHandler(Hwnd room_window, Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void PostLine(Hwnd room_window);
  void CutView(Room& room);
  void ReceiveLine(Hwnd room_window, const std::string& sender, const std::string& text);
  void Forget(Hwnd room_window);

  ClientCore& core_;
  const ClientFrame& frame_;
  std::map<Hwnd, Room> rooms_;  // by window
  // The windows of the rooms of each name, the first opened first (handles grow and are never
  // used again), so that a room is found by its name in the time of a look-up, however many.
  std::map<std::string, std::set<Hwnd>> by_name_;
  EntryAction entry_opened_;
  std::size_t view_limit_ = 0;
};

}  // namespace idle
