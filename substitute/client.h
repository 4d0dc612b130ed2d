#pragma once
// The substitute client: an online-service client that shows the window tree the library
// drives (frame "AOL Frame25", its toolbar with the keyword box, the MDI area with the
// signed-on window, chat rooms, instant message windows, and its "America Online" dialogs) and
// answers the messages sent to it as the real client would. It is written against the host
// face only: it owns its windows, their handlers, its timers and its memory, and calls nothing
// of the library.
//
// Texts are the client's own, in the ANSI code page. Screen names compare without regard to
// case and blanks. Everything that reaches the client from outside is recorded with the time of
// the program's clock, and observers hear of each record as it is made.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "substitute/records.h"

namespace idle {

// A member of the service as the client learns of them.
struct Member {
  std::string name;
  bool online = true;
  bool accepts_ims = true;
};

struct ClientSettings {
  std::string screen_name = "Guest";
  bool signed_on = true;       // keywords open nothing while signed off
  bool welcome_window = true;  // the "Welcome, NAME!" window is open (when signed on)
  bool ims_on = true;          // the user's instant messages
};

class SubstituteClient {
 public:
  // The delay between Enter in the keyword box and the window it opens, and between the
  // availability dialog's first text and its answer.
  static constexpr double kKeywordDelay = 0.3;
  static constexpr double kAnswerDelay = 0.5;
  static constexpr const char* kWaitText = "Please wait...";

  // Starts the client: its frame, toolbar and MDI area, and the signed-on window.
  explicit SubstituteClient(Host& host, ClientSettings settings = {});
  // Closes every window of the client and stops its timers.
  ~SubstituteClient();
  SubstituteClient(const SubstituteClient&) = delete;
  SubstituteClient& operator=(const SubstituteClient&) = delete;

  // Members: who is online and accepts messages. Unknown names are offline.
  void SetMember(const Member& member);
  bool CanTakeIms(const std::string& name) const;

  // Chat rooms. OpenRoom puts a room on top of the MDI area with these people in its list
  // (the user at the end when `with_user`), and gives its window.
  Hwnd OpenRoom(const std::string& name, const std::vector<std::string>& people = {},
                bool with_user = true);
  Hwnd Room(const std::string& name) const;  // the first opened room of this name, or 0
  void AddPerson(const std::string& room, const std::string& name);
  void RemovePerson(const std::string& room, const std::string& name);
  // Another person's line, as the room receives it.
  void Say(const std::string& room, const std::string& sender, const std::string& text);
  std::string RoomView(const std::string& room) const;

  // Instant messages. ReceiveIm shows a member's message when the user's messages are on for
  // them, and gives whether it did.
  bool ReceiveIm(const std::string& sender, const std::string& text);
  bool ims_on() const { return ims_on_; }
  bool ImsAllowedFrom(const std::string& name) const;

  // The records, in the order they were made.
  const std::vector<ChatLineRecord>& chat_lines() const { return records_.chat_lines(); }
  std::vector<ChatLineRecord> LinesOf(const std::string& room) const {
    return records_.LinesOf(room);
  }
  const std::vector<SentImRecord>& sent_ims() const { return records_.sent_ims(); }
  const std::vector<ReceivedImRecord>& received_ims() const { return records_.received_ims(); }
  const std::vector<DialogRecord>& dialogs() const { return records_.dialogs(); }
  const std::vector<KeywordRecord>& keywords() const { return records_.keywords(); }

  // Observers hear of every record right after it is made, in order.
  using Observer = ClientRecord::Observer;
  int AddObserver(Observer observer) { return records_.AddObserver(std::move(observer)); }
  void RemoveObserver(int id) { records_.RemoveObserver(id); }

  const ClientSettings& settings() const { return settings_; }
  Hwnd frame() const { return frame_; }
  Hwnd mdi_client() const { return mdi_; }
  Hwnd keyword_box() const { return keyword_box_; }
  Hwnd welcome_window() const { return welcome_; }

 private:
  struct RoomState {
    std::string name;
    Hwnd view = 0;
    Hwnd input = 0;
    Hwnd people = 0;
    std::vector<std::string> names;                               // the people list's entries
    std::vector<std::pair<std::uint32_t, std::uint32_t>> memory;  // each entry's record, block
  };
  struct SendWindowState {
    Hwnd to = 0;
    Hwnd text = 0;
  };
  struct ImWindowState {
    std::string sender;
    Hwnd conversation = 0;
    Hwnd reply = 0;
  };

  Hwnd Make(const char* class_name, const std::string& caption, Hwnd parent,
            WindowHandler handler = nullptr, const char* base_class = "", int id = 0);
  Hwnd AddIcon(Hwnd parent, std::function<void()> action = nullptr);
  LRESULT Pass(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Forget(Hwnd hwnd);
  void After(double delay, std::function<void()> action);
  RoomState* FindRoom(const std::string& name);

  LRESULT InputHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT IconHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void PostLine(Hwnd room_window);
  void ReceiveLine(Hwnd room_window, const std::string& sender, const std::string& text);
  void OpenKeyword(const std::string& keyword);
  void OpenSendWindow(const std::string& recipient);
  void SendFromWindow(Hwnd window);
  void AskAvailability(Hwnd window);
  void SendReply(Hwnd window);
  void AppendToConversation(Hwnd window, const std::string& sender, const std::string& text);
  Hwnd ShowDialog(const std::string& text);
  std::string AvailabilityText(const std::string& name) const;
  std::string RefusalText(const std::string& name) const;

  void RecordSent(const std::string& recipient, const std::string& text, ImOutcome outcome);

  Host& host_;
  ClientSettings settings_;
  bool ims_on_;
  std::map<std::string, Member> members_;  // by normalized name
  std::map<std::string, bool> ims_for_;    // the user's messages on or off for one name
  Hwnd frame_ = 0;
  Hwnd keyword_box_ = 0;
  Hwnd mdi_ = 0;
  Hwnd welcome_ = 0;
  std::map<Hwnd, RoomState> rooms_;  // by window
  std::map<Hwnd, SendWindowState> send_windows_;
  std::map<Hwnd, ImWindowState> im_windows_;
  std::map<Hwnd, Hwnd> dialog_windows_;  // each dialog's message Static
  std::map<Hwnd, std::function<void()>> icon_actions_;
  std::set<Hwnd> pressed_icons_;
  std::set<TimerId> timers_;
  ClientRecord records_;
};

}  // namespace idle
