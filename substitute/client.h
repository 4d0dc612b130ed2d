#pragma once
// The substitute client: an online-service client that shows the window tree the library
// drives (frame "AOL Frame25", its toolbar with the keyword box, the MDI area with the
// signed-on window, chat rooms, instant message windows, and its "America Online" dialogs) and
// answers the messages sent to it as the real client would, with its menu bar and the popup
// menus of its toolbar, member profiles, preferences and parental controls too. It is written
// against the host face only: it owns its windows, their handlers, its timers and its memory,
// and calls nothing of the library.
//
// Texts are the client's own, in the ANSI code page. Screen names compare without regard to
// case and spaces. Everything that reaches the client from outside is recorded with the time of
// the program's clock, and observers hear of each record as it is made.
//
// Each family of windows is a class of its own on the shared ClientCore; this class joins them
// and is the one face that tests, scenarios and programs use.

#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "substitute/chat_rooms.h"
#include "substitute/client_core.h"
#include "substitute/dialogs.h"
#include "substitute/frame.h"
#include "substitute/instant_messages.h"
#include "substitute/members.h"
#include "substitute/menus.h"
#include "substitute/parental_controls.h"
#include "substitute/preferences.h"
#include "substitute/profiles.h"
#include "substitute/records.h"

namespace idle {

class SubstituteClient {
 public:
  // The delay between Enter in the keyword box and the window it opens, and between the
  // availability dialog's first text and its answer.
  static constexpr double kKeywordDelay = ClientFrame::kKeywordDelay;
  static constexpr double kAnswerDelay = InstantMessages::kAnswerDelay;
  static constexpr const char* kWaitText = InstantMessages::kWaitText;

  // Starts the client: its frame, toolbar and MDI area, and the signed-on window.
  explicit SubstituteClient(Host& host, ClientSettings settings = {});
  // Closes every window of the client and stops its timers.
  ~SubstituteClient();
  SubstituteClient(const SubstituteClient&) = delete;
  SubstituteClient& operator=(const SubstituteClient&) = delete;

  // Members: who is online and accepts messages. Unknown names are offline.
  void SetMember(const Member& member) { core_.members().Set(member); }
  bool CanTakeIms(const std::string& name) const { return ims_.CanTake(name); }

  // Chat rooms. OpenRoom puts a room on top of the MDI area with these people in its list
  // (the user at the end when `with_user`), and gives its window.
  Hwnd OpenRoom(const std::string& name, const std::vector<std::string>& people = {},
                bool with_user = true) {
    return rooms_.Open(name, people, with_user);
  }
  // The first opened room of this name, or 0.
  Hwnd Room(const std::string& name) const { return rooms_.Find(name); }
  void AddPerson(const std::string& room, const std::string& name) { rooms_.AddPerson(room, name); }
  void RemovePerson(const std::string& room, const std::string& name) {
    rooms_.RemovePerson(room, name);
  }
  // Another person's line, as the room receives it.
  void Say(const std::string& room, const std::string& sender, const std::string& text) {
    rooms_.Say(room, sender, text);
  }
  std::string RoomView(const std::string& room) const { return rooms_.View(room); }

  // Instant messages. ReceiveIm shows a member's message when the user's messages are on for
  // them, and gives whether it did.
  bool ReceiveIm(const std::string& sender, const std::string& text) {
    return ims_.Receive(sender, text);
  }
  bool ims_on() const { return ims_.ims_on(); }
  bool ImsAllowedFrom(const std::string& name) const { return ims_.AllowedFrom(name); }

  // Menus, profiles and settings.
  void SetMenuBar(const std::vector<MenuSetup>& menus) { menus_.SetMenuBar(menus); }
  void SetProfile(const std::string& name, const std::string& profile) {
    profiles_.Set(name, profile);
  }
  void SetMasterAccount(bool master) { parental_controls_.SetMasterAccount(master); }
  void SetMailPreferences(const std::vector<bool>& boxes) { preferences_.SetMail(boxes); }
  const std::vector<bool>& mail_preferences() const { return preferences_.mail(); }

  // The records, in the order they were made.
  const std::vector<ChatLineRecord>& chat_lines() const { return records().chat_lines(); }
  std::vector<ChatLineRecord> LinesOf(const std::string& room) const {
    return records().LinesOf(room);
  }
  const std::vector<SentImRecord>& sent_ims() const { return records().sent_ims(); }
  const std::vector<ReceivedImRecord>& received_ims() const { return records().received_ims(); }
  const std::vector<DialogRecord>& dialogs() const { return records().dialogs(); }
  const std::vector<KeywordRecord>& keywords() const { return records().keywords(); }
  const std::vector<MenuCommandRecord>& menu_commands() const { return records().menu_commands(); }
  const std::vector<CheckboxClickRecord>& checkbox_clicks() const {
    return records().checkbox_clicks();
  }
  const std::vector<MailPreferencesRecord>& stored_mail_preferences() const {
    return records().mail_preferences();
  }
  const std::vector<ProfileRequestRecord>& profile_requests() const {
    return records().profile_requests();
  }
  const std::vector<ClosedRecord>& closed() const { return records().closed(); }

  // Observers hear of every record right after it is made, in order.
  using Observer = ClientRecord::Observer;
  int AddObserver(Observer observer) { return core_.records().AddObserver(std::move(observer)); }
  void RemoveObserver(int id) { core_.records().RemoveObserver(id); }

  const ClientSettings& settings() const { return core_.settings(); }
  Hwnd frame() const { return frame_.frame(); }
  Hwnd mdi_client() const { return frame_.mdi_client(); }
  Hwnd keyword_box() const { return frame_.keyword_box(); }
  Hwnd welcome_window() const { return frame_.welcome_window(); }

 private:
  const ClientRecord& records() const { return core_.records(); }

  // The families, in the order they start: the frame first, since the others open their
  // windows in its MDI area or answer its keywords.
  ClientCore core_;
  ClientFrame frame_{core_};
  Dialogs dialogs_{core_};
  ChatRooms rooms_{core_, frame_};
  InstantMessages ims_{core_, frame_, dialogs_};
  ClientMenus menus_{core_, frame_};
  Profiles profiles_{core_, frame_, dialogs_, menus_};
  Preferences preferences_{core_, frame_, menus_};
  ParentalControls parental_controls_{core_, frame_, menus_};
};

}  // namespace idle
