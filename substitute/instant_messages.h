#pragma once
// The client's instant messages. The keyword "aol://9293:NAME" opens a send window to NAME:
// its send icon delivers the message, switches the user's messages on or off ("$IM_ON",
// "$IM_OFF", alone or followed by ", NAME") or shows why the member cannot take it; its
// availability icon asks whether the member could. A member's message opens a received
// message window (one per sender), whose send icon replies. Every message sent or shown is
// recorded.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/dialogs.h"
#include "idle/substitute/frame.h"

namespace idle {

// A received message's window as a scenario opens it at the start: the member it is from, its
// conversation in order (a message without a sender is the member's; the user's replies name
// the user) and what stands in its reply box.
struct ImMessage {
  std::string sender = "";
  std::string text;
  bool operator==(const ImMessage&) const = default;
};
struct ImWindowSetup {
  std::string sender;
  std::vector<ImMessage> messages = {};
  std::string reply = "";
  bool operator==(const ImWindowSetup&) const = default;
};

class InstantMessages {
 public:
  static constexpr const char* kKeyword = "aol://9293:";
  // The delay between the availability dialog's first text, kWaitText, and its answer.
  static constexpr double kAnswerDelay = 0.5;
  static constexpr const char* kWaitText = "Please wait...";

  // Adds the keyword to the frame's keyword box.
  InstantMessages(ClientCore& core, ClientFrame& frame, Dialogs& dialogs);
  InstantMessages(const InstantMessages&) = delete;
  InstantMessages& operator=(const InstantMessages&) = delete;

  // Shows a member's message when the user's messages are on for them, and gives whether it
  // did. A sender the client did not know becomes a member who is online and takes messages.
  bool Receive(const std::string& sender, const std::string& text);
  // Shows the window of a conversation held before, as it stood (nothing is recorded), while
  // signed on; gives it, or 0. The sender becomes a member as in Receive.
  Hwnd Show(const ImWindowSetup& conversation);
  // Whether the user's messages are on, and on for one sender (their own switch, else the
  // user's).
  bool ims_on() const { return ims_on_; }
  bool AllowedFrom(const std::string& name) const;
  // Whether a message to this name would be delivered: a member online and taking messages,
  // or the user while signed on with messages on.
  bool CanTake(const std::string& name) const;

 private:
  struct SendWindow {
    Hwnd to = 0;
    Hwnd text = 0;
  };
  struct ReceivedWindow {
    std::string sender;
    Hwnd conversation = 0;
    Hwnd reply = 0;
  };

  void OpenSendWindow(const std::string& recipient);
  void Send(Hwnd window);
  void AskAvailability(Hwnd window);
  void Reply(Hwnd window);
  void AppendToConversation(Hwnd window, const std::string& sender, const std::string& text);
  // The received message window of the sender: the one open, or a new one (0 when signed off,
  // refused by the user's switch, or it never opens).
  Hwnd ReceivedWindowOf(const std::string& sender);
  std::string AvailabilityText(const std::string& name) const;
  std::string RefusalText(const std::string& name) const;
  void RecordSent(const std::string& recipient, const std::string& text, ImOutcome outcome);
  // The window's row of icons, with the send icon's and the availability icon's actions.
  void AddIcons(Hwnd window, std::function<void()> send,
                std::function<void()> availability = nullptr);

  ClientCore& core_;
  const ClientFrame& frame_;
  Dialogs& dialogs_;
  bool ims_on_;
  std::map<std::string, bool> ims_for_;  // the user's messages on or off for one name, by key
  std::map<Hwnd, SendWindow> send_windows_;
  std::map<Hwnd, ReceivedWindow> received_windows_;
};

}  // namespace idle
