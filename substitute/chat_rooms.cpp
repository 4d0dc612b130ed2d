#include "idle/substitute/chat_rooms.h"

#include <algorithm>
#include <cstddef>

namespace idle {
namespace {

// The room's icons, in their order, by what they do.
constexpr const char* kRoomIcons[] = {"Send IM", "Profile", "Ignore", "Options", "Notify"};

// Writes the lowest byte first whatever the byte order of the machine: 0x12345678 becomes 78 56 34
// 12.
void PutLittleEndian(std::uint32_t value, std::uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

Hwnd ChatRooms::Open(const std::string& name, const std::vector<std::string>& people,
                     bool with_user, std::size_t user_at) {
  if (frame_.mdi_client() == 0) return 0;
  const Hwnd window = core_.Make("AOL Child", "", frame_.mdi_client());  // captioned once whole
  core_.host().BringToTop(window);
  Room& room = rooms_[window];
  room.name = name;
  by_name_[name].insert(window);
  room.view = core_.Make("RICHCNTL", "", window);
  room.input =
      core_.Make("RICHCNTL", "", window, [this, window](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        return InputHandler(window, h, m, w, l);
      });
  room.people = core_.Make(
      "_AOL_Listbox", "", window,
      [this, window](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        return PeopleHandler(window, h, m, w, l);
      },
      "ListBox");
  for (const char* tooltip : kRoomIcons) core_.AddIcon(window, tooltip);
  core_.Make("_AOL_Static", "People Here", window);
  core_.Make("_AOL_Static", "", window);
  core_.WhenDestroyed(window, [this, window] { Forget(window); });
  // Into this window: another room of the same name may be open already.
  std::vector<std::string> names = people;
  const ClientSettings& settings = core_.settings();
  if (with_user && settings.signed_on) {
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(std::min(user_at, names.size())),
                 settings.screen_name);
  }
  for (const std::string& person : names) AddPersonTo(room, person);
  return core_.Caption(window, name) ? window : 0;
}

// The input box types what a person types (Backspace takes the last character back) and
// posts its line on Enter.
LRESULT ChatRooms::InputHandler(Hwnd room_window, Hwnd hwnd, UINT msg, WPARAM wparam,
                                LPARAM lparam) {
  if (msg != WM_CHAR) return core_.Pass(hwnd, msg, wparam, lparam);
  Host& host = core_.host();
  // These are character codes: 13 is Enter, 8 Backspace and 9 Tab. Other codes below 32 are
  // swallowed, because a WM_CHAR never reaches Pass.
  if (wparam == 13) {
    PostLine(room_window);
  } else if (wparam == 8) {
    std::string text = host.Text(hwnd);
    if (!text.empty()) text.pop_back();
    host.SetText(hwnd, text);
  } else if (wparam == 9 || (wparam >= 32 && wparam <= 255)) {
    host.SetText(hwnd, host.Text(hwnd) + static_cast<char>(wparam));
  }
  return 0;
}

// The client's own list: a double click opens the selected entry, wherever it lands.
LRESULT ChatRooms::PeopleHandler(Hwnd room_window, Hwnd hwnd, UINT msg, WPARAM wparam,
                                 LPARAM lparam) {
  if (msg != WM_LBUTTONDBLCLK) return core_.Pass(hwnd, msg, wparam, lparam);
  // With nothing selected the list answers LB_ERR, which is -1, hence the test for a negative
  // index below. The index is used directly in names, so the list and names must keep the same
  // order.
  const LRESULT selected = core_.host().SendMessageA(hwnd, LB_GETCURSEL, 0, 0);
  auto it = rooms_.find(room_window);
  if (it == rooms_.end() || selected < 0 ||
      static_cast<std::size_t>(selected) >= it->second.names.size() || !entry_opened_) {
    return 0;
  }
  // A copy, because the action may close the room or change its people, which would pull the
  // string away.
  const std::string person = it->second.names[static_cast<std::size_t>(selected)];
  entry_opened_(room_window, person);
  return 0;
}

// A snapshot in handle order, so the caller may close rooms while going through it.
std::vector<Hwnd> ChatRooms::Windows() const {
  std::vector<Hwnd> windows;
  for (const auto& [window, room] : rooms_) windows.push_back(window);
  return windows;
}

std::string ChatRooms::NameOf(Hwnd room_window) const {
  auto it = rooms_.find(room_window);
  return it == rooms_.end() ? std::string() : it->second.name;
}

std::vector<std::string> ChatRooms::PeopleOf(Hwnd room_window) const {
  auto it = rooms_.find(room_window);
  return it == rooms_.end() ? std::vector<std::string>() : it->second.names;
}

// Ignoring holds for one room only and lasts until it is lifted or the room closes. Setting it
// twice changes nothing, and lines already in the view stay there.
void ChatRooms::SetIgnored(Hwnd room_window, const std::string& person, bool ignored) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end()) return;
  if (ignored) {
    it->second.ignored.insert(ScreenNameKey(person));
  } else {
    it->second.ignored.erase(ScreenNameKey(person));
  }
}

bool ChatRooms::Ignored(Hwnd room_window, const std::string& person) const {
  auto it = rooms_.find(room_window);
  return it != rooms_.end() && it->second.ignored.count(ScreenNameKey(person)) > 0;
}

void ChatRooms::Forget(Hwnd room_window) {
  auto room = rooms_.find(room_window);
  if (room == rooms_.end()) return;
  for (const auto& [record, block] : room->second.memory) {
    core_.host().FreeMemory(record);
    core_.host().FreeMemory(block);
  }
  auto named = by_name_.find(room->second.name);
  if (named != by_name_.end()) {
    named->second.erase(room_window);
    if (named->second.empty()) by_name_.erase(named);
  }
  rooms_.erase(room);
}

ChatRooms::Room* ChatRooms::FindRoom(const std::string& name) {
  auto it = rooms_.find(Find(name));
  return it == rooms_.end() ? nullptr : &it->second;
}

Hwnd ChatRooms::Find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() || it->second.empty() ? 0 : *it->second.begin();
}

// Each entry's item data leads to its name as the real client's records do: the record holds
// at +24 the address of a block that holds the name at +6.
void ChatRooms::AddPerson(const std::string& room_name, const std::string& name) {
  if (Room* room = FindRoom(room_name)) AddPersonTo(*room, name);
}

void ChatRooms::AddPersonTo(Room& room, const std::string& name) {
  Host& host = core_.host();
  const std::uint32_t record = host.AllocateMemory(32);
  const std::uint32_t block = host.AllocateMemory(6 + std::max<std::size_t>(16, name.size() + 1));
  std::uint8_t address[4];
  PutLittleEndian(block, address);
  host.WriteMemory(record + 24, address, sizeof address);
  host.WriteMemory(block + 6, name.c_str(), name.size() + 1);
  const LRESULT index =
      host.SendMessageA(room.people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  host.SendMessageA(room.people, LB_SETITEMDATA, static_cast<WPARAM>(index),
                    static_cast<LPARAM>(record));
  room.names.push_back(name);
  room.memory.emplace_back(record, block);
}

void ChatRooms::RemovePerson(const std::string& room_name, const std::string& name) {
  Room* room = FindRoom(room_name);
  if (room == nullptr) return;
  // Takes the first exact match only, so of two equal entries one stays.
  auto it = std::find(room->names.begin(), room->names.end(), name);
  if (it == room->names.end()) return;
  const auto index = static_cast<std::size_t>(it - room->names.begin());
  Host& host = core_.host();
  // The list entry goes before its memory is freed, so that no entry leads to freed blocks.
  host.SendMessageA(room->people, LB_DELETESTRING, index, 0);
  host.FreeMemory(room->memory[index].first);
  host.FreeMemory(room->memory[index].second);
  room->names.erase(it);
  room->memory.erase(room->memory.begin() + static_cast<std::ptrdiff_t>(index));
}

void ChatRooms::Say(const std::string& room_name, const std::string& sender,
                    const std::string& text) {
  SayIn(Find(room_name), sender, text);
}

void ChatRooms::SayIn(Hwnd window, const std::string& sender, const std::string& text) {
  auto it = rooms_.find(window);
  if (it == rooms_.end()) return;
  if (Ignored(window, sender)) {  // the room received it, but does not show it
    core_.records().Add(ChatLineRecord{it->second.name, sender, text, core_.Now()});
    return;
  }
  ReceiveLine(window, sender, text);
}

void ChatRooms::SetInput(Hwnd room_window, const std::string& text) {
  auto it = rooms_.find(room_window);
  if (it != rooms_.end()) core_.host().SetText(it->second.input, text);
}

void ChatRooms::LoseRecord(Hwnd room_window, std::size_t index) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end() || index >= it->second.memory.size()) return;
  Room& room = it->second;
  auto& [record, block] = room.memory[index];
  core_.host().FreeMemory(record);
  core_.host().FreeMemory(block);
  record = block = 0;  // nothing left to free
  core_.host().SendMessageA(room.people, LB_SETITEMDATA, index, 0);
}

std::string ChatRooms::View(const std::string& room_name) const {
  auto it = rooms_.find(Find(room_name));
  return it == rooms_.end() ? std::string() : core_.host().Text(it->second.view);
}

void ChatRooms::PostLine(Hwnd room_window) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end()) return;
  const std::string text = core_.host().Text(it->second.input);
  if (text.empty()) return;  // Enter in an empty box sends nothing
  core_.host().SetText(it->second.input, "");
  ReceiveLine(room_window, core_.settings().screen_name, text);
  core_.Count(Happening::kLine);
}

void ChatRooms::CutView(Room& room) {
  // The oldest lines go at once, down to the limit, so that a line costs the same however
  // many came before it.
  const std::string text = core_.host().Text(room.view);
  std::size_t from = text.size() > view_limit_ ? text.size() - view_limit_ : 0;
  from = text.rfind("\r\n", from);  // the line that holds the cut point stays whole
  if (from == std::string::npos) {  // one line longer than the limit: try again a limit later
    room.view_size = view_limit_;
    return;
  }
  core_.host().SetText(room.view, text.substr(from + 2));
  room.view_size = text.size() - from - 2;
}

void ChatRooms::ReceiveLine(Hwnd room_window, const std::string& sender, const std::string& text) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end()) return;
  Room& room = it->second;
  // Lines are added at the end of the view, each after a line end but the first.
  const std::string line = (room.view_has_lines ? "\r\n" : "") + sender + ":\t" + text;
  core_.host().AppendText(room.view, line);
  room.view_has_lines = true;
  room.view_size += line.size();
  if (view_limit_ > 0 && room.view_size > 2 * view_limit_) CutView(room);
  core_.records().Add(ChatLineRecord{room.name, sender, text, core_.Now()});
}

}  // namespace idle
