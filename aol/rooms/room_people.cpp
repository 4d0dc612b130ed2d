// The people list, read step by step as the client keeps it. Where the steps leave a choice:
// - The two waits of ClickMemberCheckbox (for the member window, and for a pass that reads the
//   box checked) are WaitFor's: they end at the process-wide bound, one budget for the whole
//   operation (and for ClickMemberCheckboxByName around it). A wait that runs out ends the
//   operation there: no further click, no WM_CLOSE.
// - ReadRoomPeople comes in both forms: a walk that hands each name to a step that may end it
//   (what ClickMemberCheckboxByName needs, so that no entry past the match is read), and all
//   names at once.
// - The item data is the 32-bit client's address: its low 32 bits, plus the field's offset
//   without wrapping. LB_ERR (an entry gone since the count) then points past 4 GiB, where the
//   read fails like any read of freed records, and the name is empty.
// - "Turned to lower case" is utf8::LowerChar's mapping, the one ReplaceText uses, so that the
//   code page's own letters (É, é) match too.
#include "idle/aol/rooms/room_people.h"

#include <array>
#include <cstring>

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/rooms/letter_case.h"
#include "idle/platform/api.h"
#include "idle/platform/codepage.h"
#include "idle/platform/event_pump.h"

namespace idle {
namespace {

// The access the reading asks for, and nothing more: 0xF0010.
constexpr DWORD kReadAccess = STANDARD_RIGHTS_REQUIRED | PROCESS_VM_READ;
constexpr BOOL kNotInherited = 0;
// Where the chain of the client's entry records leads: the name block's address at record + 24,
// the name at block + 6, at most 16 bytes of it read.
constexpr std::uintptr_t kBlockField = 24;
constexpr std::uintptr_t kNameField = 6;
constexpr std::size_t kNameBytes = 16;

// Closes the process handle however the reading ends, a step that throws included.
class ProcessHandle {
 public:
  explicit ProcessHandle(HANDLE handle) : handle_(handle) {}
  ~ProcessHandle() {
    if (handle_ != 0) CloseHandle(handle_);
  }
  ProcessHandle(const ProcessHandle&) = delete;
  ProcessHandle& operator=(const ProcessHandle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The client is a 32-bit program: its addresses are the low 32 bits of what the list gives,
// and adding a field's offset does not wrap (LB_ERR, all ones, then points past 4 GiB, where
// every read fails).
std::uintptr_t FieldAddress(std::uint64_t base, std::uintptr_t offset) {
  return static_cast<std::uintptr_t>(static_cast<std::uint32_t>(base) + std::uint64_t{offset});
}

// One entry's name: two reads, each one ReadProcessMemory into zeroed bytes; a read that fails
// leaves the zeros, so a failed first read reads the name at address 6, which fails too.
std::string ReadEntryName(HANDLE process, LRESULT record) {
  std::array<std::uint8_t, 4> address{};
  ReadProcessMemory(process, FieldAddress(static_cast<std::uint64_t>(record), kBlockField),
                    address.data(), address.size(), nullptr);
  const std::uint32_t block =
      static_cast<std::uint32_t>(address[0]) | static_cast<std::uint32_t>(address[1]) << 8 |
      static_cast<std::uint32_t>(address[2]) << 16 | static_cast<std::uint32_t>(address[3]) << 24;
  std::array<char, kNameBytes> name{};
  ReadProcessMemory(process, FieldAddress(block, kNameField), name.data(), name.size(), nullptr);
  const void* nul = std::memchr(name.data(), '\0', name.size());
  const std::size_t length =
      nul == nullptr ? name.size()
                     : static_cast<std::size_t>(static_cast<const char*>(nul) - name.data());
  return AnsiToUtf8(std::string_view(name.data(), length));
}

Hwnd PeopleList(Hwnd room) { return FindChild(room, 0, "_AOL_Listbox", nullptr); }

// The names into `list`, the user's own left out unless `include_self` is -1. Gives whether
// there was a chat room.
bool AppendPeople(ListControl& list, Truth include_self) {
  return ReadRoomPeople([&](std::int32_t, const std::string& name) {
    const std::string own = GetUserScreenName();  // asked for each entry
    if (!(name == own && include_self != kTrue)) list.AddItem(name);
    return true;
  });
}

// The walk of ReadRoomPeople over the people list of `room`, a chat room.
void ReadPeopleOf(Hwnd room,
                  const std::function<bool(std::int32_t index, const std::string& name)>& step) {
  const Hwnd list = PeopleList(room);
  DWORD pid = 0;
  GetWindowThreadProcessId(list, &pid);  // leaves 0 for the handle 0
  const ProcessHandle process(OpenProcess(kReadAccess, kNotInherited, pid));
  if (process.get() == 0) return;
  const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);  // taken once
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT record = SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    if (!step(static_cast<std::int32_t>(i), ReadEntryName(process.get(), record))) break;
  }
}

}  // namespace

bool ReadRoomPeople(const std::function<bool(std::int32_t index, const std::string& name)>& step) {
  const Hwnd room = FindChatRoom();
  if (room == 0) return false;
  ReadPeopleOf(room, step);
  return true;
}

std::optional<std::vector<std::string>> ReadRoomPeopleIn(Hwnd room) {
  if (room == 0 || !IsChatRoom(room)) return std::nullopt;
  std::vector<std::string> names;
  ReadPeopleOf(room, [&](std::int32_t, const std::string& name) {
    names.push_back(name);
    return true;
  });
  return names;
}

std::optional<std::vector<std::string>> ReadRoomPeople() {
  std::vector<std::string> names;
  if (!ReadRoomPeople([&](std::int32_t, const std::string& name) {
        names.push_back(name);
        return true;
      })) {
    return std::nullopt;
  }
  return names;
}

std::int32_t CountRoomPeople() {
  return static_cast<std::int32_t>(SendMessageA(PeopleList(FindChatRoom()), LB_GETCOUNT, 0, 0));
}

void ListRoomPeople(ListControl& list, Truth include_self) { AppendPeople(list, include_self); }

void ListRoomPeopleCombo(ListControl& combo, Truth include_self) {
  if (!AppendPeople(combo, include_self)) return;  // no chat room: its text stays too
  if (combo.ListCount() > 0) combo.SetText(combo.List(0));
}

Hwnd FindMemberWindow() {
  return FindClientWindow([](Hwnd child) {
    // All five lookups are made, as for a chat room.
    const Hwnd box = FindChild(child, 0, "_AOL_Checkbox", nullptr);
    const Hwnd label = FindChild(child, 0, "_AOL_Static", nullptr);
    const Hwnd glyph = FindChild(child, 0, "_AOL_Glyph", nullptr);
    const Hwnd first_icon = FindChild(child, 0, "_AOL_Icon", nullptr);
    const Hwnd second_icon = FindChild(child, first_icon, "_AOL_Icon", nullptr);
    return box != 0 && label != 0 && glyph != 0 && first_icon != 0 && second_icon != 0;
  });
}

void ClickMemberCheckbox(std::int32_t index) {
  ClientOperation operation;  // the two waits share one bound
  const std::int32_t count = CountRoomPeople();
  if (index > count - 1 || index < 0) return;
  const Hwnd list = PeopleList(FindChatRoom());
  SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  PostMessageA(list, WM_LBUTTONDBLCLK, 0, 0);  // the client opens the selected entry's window

  Hwnd window = 0;
  if (!WaitFor({"AOL Child", "", "to open (a member's window)"},
               [&] { return (window = FindMemberWindow()) != 0; })) {
    return;
  }

  DoEvents();
  const Hwnd box = FindChild(window, 0, "_AOL_Checkbox", nullptr);
  DoEvents();
  // A pass reads the box, then clicks it; the pass that read it checked clicks too, and ends
  // the loop. WaitFor lets the pending events run before each pass.
  if (!WaitFor({"_AOL_Checkbox", "", "to be checked"}, [&] {
        const LRESULT state = SendMessageA(box, BM_GETCHECK, 0, 0);
        PostMessageA(box, WM_LBUTTONDOWN, 0, 0);
        DoEvents();
        PostMessageA(box, WM_LBUTTONUP, 0, 0);
        DoEvents();
        return state != 0;
      })) {
    return;
  }
  DoEvents();
  PostMessageA(window, WM_CLOSE, 0, 0);
}

void ClickMemberCheckboxByName(const std::string& screen_name) {
  ClientOperation operation;
  std::optional<std::int32_t> found;
  ReadRoomPeople([&](std::int32_t index, const std::string& name) {
    if (SameLowered(name, screen_name) && name != GetUserScreenName()) {
      found = index;
      return false;
    }
    return true;
  });
  if (!found) return;
  ClickMemberCheckbox(*found);
  DoEvents();
}

}  // namespace idle
