/*
 * Plays the client on top of a Host: it builds the frame, toolbar, rooms, message windows and
 * dialogs, reacts to what is typed and clicked in them, and keeps records of what happened. State
 * about a window lives in maps keyed by its handle, and handlers end in Pass, which drops that
 * state when the window is destroyed. Delayed steps go through After, so that the destructor can
 * stop them. Chat lines, keywords, messages and dialogs are first stored as records and then told
 * to the observers by Notify.
 */
#include "substitute/client.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace idle {
namespace {

// A keyword that begins with this opens a send window, and what follows it is the recipient.
constexpr const char* kImKeyword = "aol://9293:";
constexpr int kToolbarIcons = 6;
constexpr int kImWindowIcons = 10;
// Icon numbers count from 1, as the loops that add the icons do, so 9 and 10 are the last two of
// the ten.
constexpr int kSendIcon = 9;
constexpr int kAvailabilityIcon = 10;
constexpr int kDialogOk = 1;

// Changes A to Z only and ignores the locale, so a name gives the same key on every machine.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Narrows the range [begin, end) from both sides. Text of nothing but blanks ends with begin ==
// end and gives "".
std::string Trim(const std::string& text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && blank(text[begin])) ++begin;
  while (end > begin && blank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// The length is checked first so that the loop never reads past a text shorter than the prefix.
bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}

// Screen names are the same whatever their case and blanks.
std::string Normalize(const std::string& name) {
  // The result is the key of members_ and ims_for_: "Bob Smith" and "BOBSMITH" both become
  // "bobsmith". Only the space is dropped, so a name with a tab in it has another key.
  std::string key;
  for (char c : name) {
    if (c != ' ') key.push_back(Lower(c));
  }
  return key;
}

// "$IM_ON" or "$IM_OFF", alone or followed by ", " and a name: on or off, and the name.
std::optional<std::pair<bool, std::string>> ParseSwitch(const std::string& recipient) {
  // Neither word begins the other, so the order of the two does not matter.
  for (const auto& [word, on] : {std::pair<std::string_view, bool>{"$IM_OFF", false},
                                 std::pair<std::string_view, bool>{"$IM_ON", true}}) {
    if (!StartsWithNoCase(recipient, word)) continue;
    const std::string rest = recipient.substr(word.size());
    // "$im_off" gives off and no name, and "$IM_OFF, Bob" gives off and "Bob". In "$IM_ONE" the
    // rest is "E", which fits neither form, so it is taken as an ordinary recipient.
    if (rest.empty()) return std::make_pair(on, std::string());
    if (rest[0] == ',') return std::make_pair(on, Trim(rest.substr(1)));
  }
  return std::nullopt;
}

// Lowest byte first: 0x00401020 is stored as 20 10 40 00.
void PutLittleEndian(std::uint32_t value, std::uint8_t* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// ims_on_ is only the starting value from the settings; switches sent later change it and leave
// settings_ alone. It reads settings_, not the moved parameter, so settings_ must be initialised
// before it. Windows are made parent first, because each child needs its parent's handle.
SubstituteClient::SubstituteClient(Host& host, ClientSettings settings)
    : host_(host), settings_(std::move(settings)), ims_on_(settings_.ims_on) {
  frame_ = Make("AOL Frame25", "America Online", 0);
  host_.SetWindowPos(frame_, HWND_TOP, 0, 0, 800, 600, SWP_NOZORDER);
  const Hwnd bar = Make("AOL Toolbar", "", frame_);
  const Hwnd tools = Make("_AOL_Toolbar", "", bar);
  for (int i = 0; i < kToolbarIcons; ++i) AddIcon(tools);
  const Hwnd combo = Make("_AOL_Combobox", "", tools);
  keyword_box_ = Make(
      "Edit", "", combo,
      [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return KeywordHandler(h, m, w, l); }, "Edit");
  mdi_ = Make("MDIClient", "", frame_);
  // Without a signed-on user welcome_ stays unset.
  if (settings_.signed_on && settings_.welcome_window) {
    welcome_ = Make("AOL Child", "Welcome, " + settings_.screen_name + "!", mdi_);
    Make("_AOL_Static", "You have mail.", welcome_);
    for (int i = 0; i < 3; ++i) AddIcon(welcome_);
  }
}

// Takes the client down in an order that lets nothing call back into it halfway: observers are
// silenced first, then timers stopped, then windows destroyed while the maps still exist for
// Forget to clean.
SubstituteClient::~SubstituteClient() {
  closing_ = true;
  observers_.clear();
  // The waiting actions hold a pointer to this client and must not run after it is gone.
  for (TimerId id : timers_) host_.StopTimer(id);
  timers_.clear();
  // The handles are copied first because destroying a dialog makes Forget erase it from
  // dialog_windows_, which would upset a loop over that map.
  std::vector<Hwnd> dialogs;
  for (const auto& [dialog, text] : dialog_windows_) dialogs.push_back(dialog);
  for (Hwnd dialog : dialogs) host_.DestroyWindow(dialog);
  // Dialogs have no parent and needed their own loop above; the other windows are children of the
  // frame and go with it.
  if (frame_ != 0) host_.DestroyWindow(frame_);
}

// ---- windows ----

Hwnd SubstituteClient::Make(const char* class_name, const std::string& caption, Hwnd parent,
                            WindowHandler handler, const char* base_class, int id) {
  WindowSpec spec;
  spec.class_name = class_name;
  spec.caption = caption;
  spec.parent = parent;
  spec.base_class = base_class;
  spec.id = id;
  // A window without a handler of its own still gets Pass, so that Forget hears of its end.
  spec.handler = handler ? std::move(handler)
                         : [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return Pass(h, m, w, l); };
  return host_.NewWindow(spec);
}

Hwnd SubstituteClient::AddIcon(Hwnd parent, std::function<void()> action) {
  const Hwnd icon = Make("_AOL_Icon", "", parent, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    return IconHandler(h, m, w, l);
  });
  // An icon without an action takes presses like the others but does nothing when let go.
  if (icon != 0 && action) icon_actions_[icon] = std::move(action);
  return icon;
}

// The end of every handler of the client: it forgets a window as it goes.
LRESULT SubstituteClient::Pass(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_DESTROY) Forget(hwnd);
  return host_.DefaultHandler(hwnd, msg, wparam, lparam);
}

// Called for each window that reaches Pass with WM_DESTROY, whatever its kind, so it tries every
// map; erasing a handle that is not there does nothing. The single handles are set to 0, which is
// what later calls test before they make a window inside the MDI area.
void SubstituteClient::Forget(Hwnd hwnd) {
  if (auto room = rooms_.find(hwnd); room != rooms_.end()) {
    // The people list's records lie in memory taken from the host, which erasing the room would
    // not give back.
    for (const auto& [record, block] : room->second.memory) {
      host_.FreeMemory(record);
      host_.FreeMemory(block);
    }
    rooms_.erase(room);
  }
  send_windows_.erase(hwnd);
  im_windows_.erase(hwnd);
  dialog_windows_.erase(hwnd);
  icon_actions_.erase(hwnd);
  pressed_icons_.erase(hwnd);
  if (hwnd == frame_) frame_ = 0;
  if (hwnd == mdi_) mdi_ = 0;
  if (hwnd == keyword_box_) keyword_box_ = 0;
  if (hwnd == welcome_) welcome_ = 0;
}

// Runs the action once after the delay. The callback needs its own timer's id, which is known only
// when StartTimer returns, so both share a slot that is filled afterwards.
void SubstituteClient::After(double delay, std::function<void()> action) {
  auto id = std::make_shared<TimerId>(0);
  *id = host_.StartTimer(delay, [this, id, action = std::move(action)] {
    // The id goes before the action runs, so timers_ holds only timers that are still waiting.
    timers_.erase(*id);
    action();
  });
  timers_.insert(*id);
}

LRESULT SubstituteClient::IconHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The press is only remembered here. A release without it, as after a press begun elsewhere,
  // does nothing.
  if (msg == WM_LBUTTONDOWN) {
    pressed_icons_.insert(hwnd);
    return 0;
  }
  if (msg == WM_LBUTTONUP) {
    // An icon acts when the button that was pressed on it is let go.
    if (pressed_icons_.erase(hwnd) == 0) return 0;
    auto it = icon_actions_.find(hwnd);
    if (it == icon_actions_.end()) return 0;
    const std::function<void()> action = it->second;  // the action may destroy the icon
    action();
    return 0;
  }
  return Pass(hwnd, msg, wparam, lparam);
}

// ---- members ----

void SubstituteClient::SetMember(const Member& member) {
  // A member set again under the same name, in any case or spacing, replaces the earlier one.
  members_[Normalize(member.name)] = member;
}

bool SubstituteClient::CanTakeIms(const std::string& name) const {
  const std::string key = Normalize(name);
  if (key.empty()) return false;
  // The user is judged by the settings and the general switch, not by an entry in members_.
  if (key == Normalize(settings_.screen_name)) return settings_.signed_on && ims_on_;
  auto it = members_.find(key);
  // A name that was never set as a member counts as unable to receive.
  return it != members_.end() && it->second.online && it->second.accepts_ims;
}

// A switch set for one person wins over the general one: with ims_on_ false and "bob" set to true,
// Bob still gets through.
bool SubstituteClient::ImsAllowedFrom(const std::string& name) const {
  auto it = ims_for_.find(Normalize(name));
  return it != ims_for_.end() ? it->second : ims_on_;
}

// ---- chat rooms ----

Hwnd SubstituteClient::OpenRoom(const std::string& name, const std::vector<std::string>& people,
                                bool with_user) {
  if (mdi_ == 0) return 0;
  const Hwnd window = Make("AOL Child", name, mdi_);
  host_.BringToTop(window);
  // The room must be in the map under its name before people are added, since AddPerson looks it
  // up by that name.
  RoomState& room = rooms_[window];
  room.name = name;
  room.view = Make("RICHCNTL", "", window);
  // The handler keeps the window handle, not the room, so PostLine can find out that the room has
  // gone.
  room.input = Make("RICHCNTL", "", window, [this, window](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_CHAR) {
      if (w == 13) {
        PostLine(window);
      } else if (w == 8) {
        std::string text = host_.Text(h);
        if (!text.empty()) text.pop_back();
        host_.SetText(h, text);
      } else if (w == 9 || (w >= 32 && w <= 255)) {
        // Tab and the codes 32 to 255 are added at the end of the text; other control codes are
        // dropped without reaching Pass.
        host_.SetText(h, host_.Text(h) + static_cast<char>(w));
      }
      return LRESULT{0};
    }
    return Pass(h, m, w, l);
  });
  room.people = Make("_AOL_Listbox", "", window, nullptr, "ListBox");
  for (int i = 0; i < 5; ++i) AddIcon(window);
  Make("_AOL_Static", "People Here", window);
  Make("_AOL_Static", "", window);
  for (const std::string& person : people) AddPerson(name, person);
  if (with_user && settings_.signed_on) AddPerson(name, settings_.screen_name);
  return window;
}

// Compares the exact name and walks the map in the same order as Room, so both settle on the same
// room when names repeat.
SubstituteClient::RoomState* SubstituteClient::FindRoom(const std::string& name) {
  for (auto& [window, room] : rooms_) {
    if (room.name == name) return &room;
  }
  return nullptr;
}

Hwnd SubstituteClient::Room(const std::string& name) const {
  for (const auto& [window, room] : rooms_) {
    if (room.name == name) return window;
  }
  return 0;
}

// Each entry's item data leads to its name as the real client's records do: the record holds
// at +24 the address of a block that holds the name at +6.
void SubstituteClient::AddPerson(const std::string& room_name, const std::string& name) {
  RoomState* room = FindRoom(room_name);
  if (room == nullptr) return;
  const std::uint32_t record = host_.AllocateMemory(32);
  // Six bytes come before the name, then at least 16 for it with its final zero: 22 bytes for
  // "Bob", 27 for a name of 20 letters.
  const std::uint32_t block = host_.AllocateMemory(6 + std::max<std::size_t>(16, name.size() + 1));
  std::uint8_t address[4];
  PutLittleEndian(block, address);
  // The four address bytes fill +24 to +27 of the 32-byte record.
  host_.WriteMemory(record + 24, address, sizeof address);
  host_.WriteMemory(block + 6, name.c_str(), name.size() + 1);
  const LRESULT index =
      host_.SendMessageA(room->people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  // The item data is the only link from the list entry to its record, so it is set at the index
  // the list just gave.
  host_.SendMessageA(room->people, LB_SETITEMDATA, static_cast<WPARAM>(index),
                     static_cast<LPARAM>(record));
  room->names.push_back(name);
  // Kept in step with names: position i in both belongs to the same person.
  room->memory.emplace_back(record, block);
}

void SubstituteClient::RemovePerson(const std::string& room_name, const std::string& name) {
  RoomState* room = FindRoom(room_name);
  if (room == nullptr) return;
  auto it = std::find(room->names.begin(), room->names.end(), name);
  if (it == room->names.end()) return;
  // The index is taken before anything is erased, as it serves the list, names and memory alike.
  const auto index = static_cast<std::size_t>(it - room->names.begin());
  // Deleted before the blocks are freed, so that the list never holds the address of freed memory.
  host_.SendMessageA(room->people, LB_DELETESTRING, index, 0);
  host_.FreeMemory(room->memory[index].first);
  host_.FreeMemory(room->memory[index].second);
  room->names.erase(it);
  room->memory.erase(room->memory.begin() + static_cast<std::ptrdiff_t>(index));
}

void SubstituteClient::Say(const std::string& room_name, const std::string& sender,
                           const std::string& text) {
  const Hwnd window = Room(room_name);
  if (window != 0) ReceiveLine(window, sender, text);
}

std::string SubstituteClient::RoomView(const std::string& room_name) const {
  auto it = rooms_.find(Room(room_name));
  return it == rooms_.end() ? std::string() : host_.Text(it->second.view);
}

// Reads the records, not the windows, so lines of a closed room are still found, and rooms that
// share a name are given together.
std::vector<ChatLineRecord> SubstituteClient::LinesOf(const std::string& room) const {
  std::vector<ChatLineRecord> lines;
  for (const ChatLineRecord& line : chat_lines_) {
    if (line.room == room) lines.push_back(line);
  }
  return lines;
}

void SubstituteClient::PostLine(Hwnd room_window) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end()) return;
  const std::string text = host_.Text(it->second.input);
  if (text.empty()) return;  // Enter in an empty box sends nothing
  // Clears the box only after its text was copied; the line then takes the same way as one from
  // another person.
  host_.SetText(it->second.input, "");
  ReceiveLine(room_window, settings_.screen_name, text);
}

void SubstituteClient::ReceiveLine(Hwnd room_window, const std::string& sender,
                                   const std::string& text) {
  auto it = rooms_.find(room_window);
  if (it == rooms_.end()) return;
  const std::string line = sender + ":\t" + text;
  const std::string view = host_.Text(it->second.view);
  // The view is read back and written whole. A line end goes between lines only, so the first line
  // has none before it and the last none after it.
  host_.SetText(it->second.view, view.empty() ? line : view + "\r\n" + line);
  // The record copies the room's name, so what is told below does not depend on the room staying
  // open.
  ChatLineRecord record{it->second.name, sender, text, host_.Now()};
  chat_lines_.push_back(record);
  Notify(ClientEvent{ClientEvent::Kind::kChatLine, record.time, record.room, sender, text});
}

// ---- keyword box ----

LRESULT SubstituteClient::KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR && wparam == 13) {
    const std::string typed = host_.Text(hwnd);
    // The text is recorded exactly as typed and even when nobody is signed on; only OpenKeyword
    // gets it trimmed.
    keywords_.push_back(KeywordRecord{typed, host_.Now()});
    Notify(ClientEvent{ClientEvent::Kind::kKeyword, keywords_.back().time, "", "", typed});
    OpenKeyword(Trim(typed));
    return 0;
  }
  return Pass(hwnd, msg, wparam, lparam);  // the edit box types the other characters
}

void SubstituteClient::OpenKeyword(const std::string& keyword) {
  if (!settings_.signed_on) return;
  if (StartsWithNoCase(keyword, kImKeyword)) {
    const std::string recipient = Trim(keyword.substr(std::strlen(kImKeyword)));
    After(kKeywordDelay, [this, recipient] { OpenSendWindow(recipient); });
  }
  // Other keywords lead to areas the client does not have.
}

// ---- instant messages ----

void SubstituteClient::OpenSendWindow(const std::string& recipient) {
  // Tested here because this runs from a timer, and the area may have closed since the keyword was
  // entered.
  if (mdi_ == 0) return;
  const Hwnd window = Make("AOL Child", "Send Instant Message", mdi_);
  host_.BringToTop(window);
  SendWindowState& state = send_windows_[window];
  Make("_AOL_Static", "To:", window);
  state.to = Make("_AOL_Edit", recipient, window, nullptr, "Edit");
  state.text = Make("RICHCNTL", "", window, nullptr, "Edit");
  for (int i = 1; i <= kImWindowIcons; ++i) {
    std::function<void()> action;
    // The icons act through the window handle, so a click looks up the window's current state.
    if (i == kSendIcon) action = [this, window] { SendFromWindow(window); };
    if (i == kAvailabilityIcon) action = [this, window] { AskAvailability(window); };
    AddIcon(window, std::move(action));
  }
}

// Tries the text of the "To:" box first as a switch, then as a member who can take messages, and
// otherwise refuses. Each of the three ways leaves one sent record.
void SubstituteClient::SendFromWindow(Hwnd window) {
  auto it = send_windows_.find(window);
  if (it == send_windows_.end()) return;
  // Both texts are copied now, because destroying the window makes Forget erase the entry that
  // `it` points to.
  const std::string recipient = host_.Text(it->second.to);
  const std::string text = host_.Text(it->second.text);
  const std::string name = Trim(recipient);
  if (const auto change = ParseSwitch(name)) {
    const auto& [on, who] = *change;
    if (who.empty()) {
      ims_on_ = on;
    } else {
      // "$IM_OFF, Bob" stores false under "bob". The general switch leaves such entries as they
      // are, so they go on deciding for their person.
      ims_for_[Normalize(who)] = on;
    }
    // The record keeps the recipient as typed, blanks and switch word included, not the trimmed
    // name.
    RecordSent(recipient, text, on ? ImOutcome::kImsOn : ImOutcome::kImsOff);
    host_.DestroyWindow(window);
    return;
  }
  if (CanTakeIms(name)) {
    RecordSent(recipient, text, ImOutcome::kDelivered);
    host_.DestroyWindow(window);
    return;
  }
  RecordSent(recipient, text, ImOutcome::kRefused);
  ShowDialog(RefusalText(name));  // the send window stays
}

void SubstituteClient::AskAvailability(Hwnd window) {
  auto it = send_windows_.find(window);
  if (it == send_windows_.end()) return;
  // The name is fixed at the click; editing the box during the wait does not change whom the
  // answer is about.
  const std::string name = Trim(host_.Text(it->second.to));
  const Hwnd dialog = ShowDialog(kWaitText);
  After(kAnswerDelay, [this, dialog, name] {
    auto shown = dialog_windows_.find(dialog);
    if (shown == dialog_windows_.end()) return;  // closed before the answer came
    // Worked out when the timer fires, so a member who signs on during the wait is reported as
    // online.
    const std::string answer = AvailabilityText(name);
    host_.SetText(shown->second, answer);
    // One dialog window thus leaves two records, the waiting text and the answer.
    dialogs_.push_back(DialogRecord{answer, host_.Now()});
    Notify(ClientEvent{ClientEvent::Kind::kDialog, dialogs_.back().time, "", "", answer});
  });
}

std::string SubstituteClient::AvailabilityText(const std::string& name) const {
  if (CanTakeIms(name)) return name + " is online and able to receive Instant Messages.";
  auto it = members_.find(Normalize(name));
  // CanTakeIms has already failed here, so a member found online is one who does not accept
  // messages.
  if (it != members_.end() && it->second.online) {
    return name + " is online but is not accepting Instant Messages.";
  }
  return name + " is not currently signed on.";
}

std::string SubstituteClient::RefusalText(const std::string& name) const {
  // An empty name also fails CanTakeIms, so it is caught first to ask for a name instead of
  // reporting one as signed off.
  if (name.empty()) return "Please enter the screen name of the member you wish to send to.";
  auto it = members_.find(Normalize(name));
  if (it != members_.end() && it->second.online) {
    return name + " cannot currently receive Instant Messages.";
  }
  return name + " is not currently signed on.";
}

// The dialog has no parent, so closing the frame does not close it. dialog_windows_ links it to
// the control that shows its text, which lets AskAvailability replace that text later and notice
// when the dialog has been closed.
Hwnd SubstituteClient::ShowDialog(const std::string& text) {
  const Hwnd dialog =
      Make("#32770", "America Online", 0, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        // The button, pressed by a click or the space key, and Enter or Escape close it.
        if (m == WM_COMMAND || (m == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE))) {
          host_.DestroyWindow(h);
          return LRESULT{0};
        }
        return Pass(h, m, w, l);
      });
  const Hwnd ok = Make("Button", "OK", dialog, nullptr, "Button", kDialogOk);
  // A button of the usual size, so that a click lands on it.
  host_.SetWindowPos(ok, HWND_TOP, 0, 0, 75, 23, SWP_NOMOVE | SWP_NOZORDER);
  Make("Static", "", dialog);  // the icon
  dialog_windows_[dialog] = Make("Static", text, dialog);
  // Recorded once the dialog is complete, so an observer told of it finds the button and the text
  // in place.
  dialogs_.push_back(DialogRecord{text, host_.Now()});
  Notify(ClientEvent{ClientEvent::Kind::kDialog, dialogs_.back().time, "", "", text});
  return dialog;
}

bool SubstituteClient::ReceiveIm(const std::string& sender, const std::string& text) {
  // A message that is turned away leaves no window, record or event, only the false result.
  if (!settings_.signed_on || mdi_ == 0 || !ImsAllowedFrom(sender)) return false;
  const std::string key = Normalize(sender);
  // An unknown sender becomes an online member who accepts messages, so that a reply can be
  // delivered. A known member keeps the state it was given.
  if (members_.find(key) == members_.end()) SetMember(Member{sender, true, true});
  Hwnd window = 0;
  for (const auto& [hwnd, state] : im_windows_) {
    // Senders are compared by key, so "Bob Smith" and "bobsmith" share one window, whose title
    // keeps the spelling of the first message.
    if (Normalize(state.sender) == key) window = hwnd;
  }
  if (window == 0) {
    window = Make("AOL Child", ">Instant Message From: " + sender, mdi_);
    host_.BringToTop(window);
    ImWindowState& state = im_windows_[window];
    state.sender = sender;
    state.conversation = Make("RICHCNTL", "", window);
    state.reply = Make("RICHCNTL", "", window, nullptr, "Edit");
    for (int i = 1; i <= kImWindowIcons; ++i) {
      std::function<void()> action;
      // Only the send icon acts here; a received message's window has no availability check.
      if (i == kSendIcon) action = [this, window] { SendReply(window); };
      AddIcon(window, std::move(action));
    }
  }
  AppendToConversation(window, sender, text);
  received_ims_.push_back(ReceivedImRecord{sender, text, host_.Now()});
  Notify(ClientEvent{ClientEvent::Kind::kReceivedIm, received_ims_.back().time, "", sender, text});
  return true;
}

// The conversation holds one "NAME:<Tab><blank>message<CR>" per message, so that what follows
// the last Tab and its blank, less the final CR, is the last message. A Tab inside a message
// shows as a blank for that reason.
void SubstituteClient::AppendToConversation(Hwnd window, const std::string& sender,
                                            const std::string& text) {
  auto it = im_windows_.find(window);
  if (it == im_windows_.end()) return;
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '\t', ' ');
  // Bob's "hi" adds "Bob:<Tab><blank>hi<CR>"; the records keep the original text with its Tabs.
  host_.SetText(it->second.conversation,
                host_.Text(it->second.conversation) + sender + ":\t " + shown + "\r");
}

void SubstituteClient::SendReply(Hwnd window) {
  auto it = im_windows_.find(window);
  if (it == im_windows_.end()) return;
  const std::string sender = it->second.sender;
  const std::string reply = host_.Text(it->second.reply);
  if (reply.empty()) return;
  // Checked at each reply, since the sender may have gone offline meanwhile. A refused reply stays
  // in its box to be sent again.
  if (!CanTakeIms(sender)) {
    RecordSent(sender, reply, ImOutcome::kRefused);
    ShowDialog(RefusalText(sender));
    return;
  }
  host_.SetText(it->second.reply, "");
  // The user's own words join the same conversation, so the last message there may be the user's.
  AppendToConversation(window, settings_.screen_name, reply);
  RecordSent(sender, reply, ImOutcome::kDelivered);
}

// ---- records ----

void SubstituteClient::RecordSent(const std::string& recipient, const std::string& text,
                                  ImOutcome outcome) {
  // Refused messages and switches are stored too, told apart by their outcome.
  sent_ims_.push_back(SentImRecord{recipient, text, host_.Now(), outcome});
  Notify(
      ClientEvent{ClientEvent::Kind::kSentIm, sent_ims_.back().time, "", recipient, text, outcome});
}

int SubstituteClient::AddObserver(Observer observer) {
  // Ids only count up, so removing an old id twice cannot hit an observer added later.
  const int id = next_observer_++;
  observers_[id] = std::move(observer);
  return id;
}

void SubstituteClient::RemoveObserver(int id) { observers_.erase(id); }

void SubstituteClient::Notify(const ClientEvent& event) {
  // closing_ keeps the windows' destruction from being told to observers.
  if (closing_ || observers_.empty()) return;
  const auto observers = observers_;  // an observer may remove itself
  // The loop runs over the copy, so an observer removed by an earlier one still hears this event,
  // and one added during it hears only the next.
  for (const auto& [id, observer] : observers) observer(event);
}

}  // namespace idle
