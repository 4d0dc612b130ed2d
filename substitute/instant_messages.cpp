#include "idle/substitute/instant_messages.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "idle/platform/ascii.h"

namespace idle {
namespace {

// The icons of a message window, in their order, by what they do: the text's look, then the
// send icon and the availability icon.
constexpr const char* kWindowIcons[] = {"Text colour", "Background",   "Bold",        "Italic",
                                        "Underline",   "Smaller text", "Normal text", "Larger text",
                                        "Send",        "Available?"};
// Both positions count from 1 in the list above and have to move with it when icons are added or
// reordered.
constexpr int kSendIcon = 9;
constexpr int kAvailabilityIcon = 10;

// "$IM_ON" or "$IM_OFF", alone or followed by ", " and a name: on or off, and the name.
std::optional<std::pair<bool, std::string>> ParseSwitch(const std::string& recipient) {
  // The word must be followed by nothing or a comma. "$im_off, Ann" gives off and "Ann", and
  // "$IM_ON," gives on with an empty name, the same as the word alone. "$IM_ONE" matches neither
  // form and is taken as an ordinary recipient.
  for (const auto& [word, on] : {std::pair<std::string_view, bool>{"$IM_OFF", false},
                                 std::pair<std::string_view, bool>{"$IM_ON", true}}) {
    if (!ascii::StartsWithNoCase(recipient, word)) continue;
    const std::string_view rest = std::string_view(recipient).substr(word.size());
    if (rest.empty()) return std::make_pair(on, std::string());
    if (rest[0] == ',') return std::make_pair(on, TrimTyped(rest.substr(1)));
  }
  return std::nullopt;
}

}  // namespace

InstantMessages::InstantMessages(ClientCore& core, ClientFrame& frame, Dialogs& dialogs)
    : core_(core), frame_(frame), dialogs_(dialogs), ims_on_(core.settings().ims_on) {
  // Added through the parameter, since the frame_ member is a const reference.
  frame.AddKeyword(kKeyword, [this](const std::string& recipient) { OpenSendWindow(recipient); });
}

bool InstantMessages::CanTake(const std::string& name) const {
  const std::string key = ScreenNameKey(name);
  if (key.empty()) return false;
  const ClientSettings& settings = core_.settings();
  // The user's own name is settled before the member list is asked, and by the general switch
  // alone; the switches for single names play no part.
  if (key == ScreenNameKey(settings.screen_name)) return settings.signed_on && ims_on_;
  const Member* member = core_.members().Find(name);
  return member != nullptr && member->online && member->accepts_ims;
}

bool InstantMessages::AllowedFrom(const std::string& name) const {
  // A switch for one name outweighs the general one in both directions. After "$IM_OFF" and
  // "$IM_ON, Ann", Ann gets through and others without a switch do not. A later "$IM_ON" leaves an
  // earlier "$IM_OFF, Ann" standing, because it changes ims_on_ only.
  auto it = ims_for_.find(ScreenNameKey(name));
  return it != ims_for_.end() ? it->second : ims_on_;
}

void InstantMessages::AddIcons(Hwnd window, std::function<void()> send,
                               std::function<void()> availability) {
  const int count = core_.settings().layout.im_icons;
  for (int i = 1; i <= count; ++i) {
    std::function<void()> action;
    if (i == kSendIcon) action = std::move(send);
    if (i == kAvailabilityIcon) action = std::move(availability);
    const int known = static_cast<int>(std::size(kWindowIcons));
    core_.AddIcon(window, i <= known ? kWindowIcons[i - 1] : "", std::move(action));
  }
}

// ---- send windows ----

void InstantMessages::OpenSendWindow(const std::string& recipient) {
  const Hwnd area = frame_.mdi_client();
  if (area == 0) return;
  const Hwnd window = core_.Make("AOL Child", "", area);  // captioned once whole
  core_.host().BringToTop(window);
  SendWindow& state = send_windows_[window];
  core_.Make("_AOL_Static", "To:", window);
  state.to = core_.Make("_AOL_Edit", recipient, window, nullptr, "Edit");
  state.text = core_.Make("RICHCNTL", "", window, nullptr, "Edit");
  // The actions capture the handle and not the map entry, which disappears with the window.
  const auto send = [this, window] { Send(window); };
  const auto ask = [this, window] { AskAvailability(window); };
  AddIcons(window, send, ask);
  // Registered before the caption is set, because that step can destroy the window and the entry
  // has to go with it.
  core_.WhenDestroyed(window, [this, window] { send_windows_.erase(window); });
  core_.Caption(window, "Send Instant Message");  // or it never opens, and is gone
}

void InstantMessages::Send(Hwnd window) {
  auto it = send_windows_.find(window);
  if (it == send_windows_.end()) return;
  Host& host = core_.host();
  // Both texts are copied out first: destroying the window below erases the entry that the
  // iterator points to. The record keeps the recipient as typed, while the decisions use the
  // trimmed name.
  const std::string recipient = host.Text(it->second.to);
  const std::string text = host.Text(it->second.text);
  const std::string name = TrimTyped(recipient);
  if (const auto change = ParseSwitch(name)) {
    const auto& [on, who] = *change;
    if (who.empty()) {
      ims_on_ = on;
    } else {
      ims_for_[ScreenNameKey(who)] = on;
    }
    RecordSent(recipient, text, on ? ImOutcome::kImsOn : ImOutcome::kImsOff);
    host.DestroyWindow(window);
    return;
  }
  if (CanTake(name)) {
    RecordSent(recipient, text, ImOutcome::kDelivered);
    host.DestroyWindow(window);
    return;
  }
  // The name is captured now, but the refusal's wording is chosen when the dialog opens, from the
  // member's state at that moment.
  RecordSent(recipient, text, ImOutcome::kRefused);
  // The send window stays.
  core_.OpenAfter(0, [this, name] { dialogs_.Show(RefusalText(name)); });
}

void InstantMessages::AskAvailability(Hwnd window) {
  auto it = send_windows_.find(window);
  if (it == send_windows_.end()) return;
  const std::string name = TrimTyped(core_.host().Text(it->second.to));
  core_.OpenAfter(0, [this, name] {
    const Hwnd dialog = dialogs_.Show(kWaitText);
    // No dialog means there is nothing to answer in, so no answer is scheduled.
    if (dialog == 0) return;
    // An answer to a dialog closed before it came is dropped.
    core_.After(kAnswerDelay,
                [this, dialog, name] { dialogs_.ChangeText(dialog, AvailabilityText(name)); });
  });
}

std::string InstantMessages::AvailabilityText(const std::string& name) const {
  if (CanTake(name)) return name + " is online and able to receive Instant Messages.";
  const Member* member = core_.members().Find(name);
  if (member != nullptr && member->online) {
    return name + " is online but is not accepting Instant Messages.";
  }
  return name + " is not currently signed on.";
}

std::string InstantMessages::RefusalText(const std::string& name) const {
  // An empty name has to be caught first, since the other texts begin with the name.
  if (name.empty()) return "Please enter the screen name of the member you wish to send to.";
  const Member* member = core_.members().Find(name);
  if (member != nullptr && member->online) {
    return name + " cannot currently receive Instant Messages.";
  }
  return name + " is not currently signed on.";
}

// ---- received message windows ----

Hwnd InstantMessages::ReceivedWindowOf(const std::string& sender) {
  const Hwnd area = frame_.mdi_client();
  if (!core_.settings().signed_on || area == 0 || !AllowedFrom(sender)) return 0;
  if (core_.members().Find(sender) == nullptr) core_.members().Set(Member{sender, true, true});
  const std::string key = ScreenNameKey(sender);
  for (const auto& [hwnd, state] : received_windows_) {
    if (ScreenNameKey(state.sender) == key) return hwnd;
  }
  const Hwnd window = core_.Make("AOL Child", "", area);  // captioned once whole
  core_.host().BringToTop(window);
  ReceivedWindow& state = received_windows_[window];
  state.sender = sender;
  state.conversation = core_.Make("RICHCNTL", "", window);
  state.reply = core_.Make("RICHCNTL", "", window, nullptr, "Edit");
  AddIcons(window, [this, window] { Reply(window); });
  core_.WhenDestroyed(window, [this, window] { received_windows_.erase(window); });
  return core_.Caption(window, ">Instant Message From: " + sender) ? window : 0;
}

bool InstantMessages::Receive(const std::string& sender, const std::string& text) {
  const Hwnd window = ReceivedWindowOf(sender);
  if (window == 0) return false;
  AppendToConversation(window, sender, text);
  core_.records().Add(ReceivedImRecord{sender, text, core_.Now()});
  return true;
}

Hwnd InstantMessages::Show(const ImWindowSetup& conversation) {
  const Hwnd window = ReceivedWindowOf(conversation.sender);
  if (window == 0) return 0;
  for (const ImMessage& message : conversation.messages) {
    AppendToConversation(window, message.sender.empty() ? conversation.sender : message.sender,
                         message.text);
  }
  if (!conversation.reply.empty()) {
    core_.host().SetText(received_windows_.at(window).reply, conversation.reply);
  }
  return window;
}

// The conversation holds one "NAME:<Tab><blank>message<CR>" per message, so that what follows
// the last Tab and its blank, less the final CR, is the last message. A Tab inside a message
// shows as a blank for that reason.
void InstantMessages::AppendToConversation(Hwnd window, const std::string& sender,
                                           const std::string& text) {
  auto it = received_windows_.find(window);
  if (it == received_windows_.end()) return;
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '\t', ' ');
  // From "Ann", a message "a<Tab>b" is appended as "Ann:<Tab><blank>a b<CR>", so the last Tab in
  // the conversation is still the one after a name.
  core_.host().AppendText(it->second.conversation, sender + ":\t " + shown + "\r");
}

void InstantMessages::Reply(Hwnd window) {
  auto it = received_windows_.find(window);
  if (it == received_windows_.end()) return;
  const std::string sender = it->second.sender;
  const std::string reply = core_.host().Text(it->second.reply);
  // An empty reply does nothing and leaves no record, unlike an empty text in a send window.
  if (reply.empty()) return;
  // A refusal returns before the box is emptied, so the user's text stays there to be sent again.
  if (!CanTake(sender)) {
    RecordSent(sender, reply, ImOutcome::kRefused);
    core_.OpenAfter(0, [this, sender] { dialogs_.Show(RefusalText(sender)); });
    return;
  }
  core_.host().SetText(it->second.reply, "");
  // The user's own line goes into the same conversation under their screen name, so after a reply
  // the last message there is the user's.
  AppendToConversation(window, core_.settings().screen_name, reply);
  RecordSent(sender, reply, ImOutcome::kDelivered);
}

void InstantMessages::RecordSent(const std::string& recipient, const std::string& text,
                                 ImOutcome outcome) {
  core_.records().Add(SentImRecord{recipient, text, core_.Now(), outcome});
}

}  // namespace idle
