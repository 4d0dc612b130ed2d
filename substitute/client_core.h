#pragma once
// What every family of the substitute client's windows shares: the host face, the settings,
// the members it knows and its records, and the plumbing of its windows. Windows are made
// here, each with a handler that ends in Pass; icons act when pressed and let go; check boxes
// are the client's own; actions run after a delay on the program's clock; a family hears when
// a window it keeps is destroyed. A window closed from outside (WM_CLOSE) is recorded.
// Close ends it all: no timer runs and no observer hears after it, and every top-level window
// made here is destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/members.h"
#include "idle/substitute/records.h"

namespace idle {

// How a version of the client lays its windows out: how many icons its toolbar, its instant
// message windows and its mailbox have (those that act keep their places; fewer leave out the
// last ones), how many pages its mailbox has, and whether the saved mail's caption counts the
// mail, "Incoming/Saved Mail (4)".
struct VersionLayout {
  static constexpr int kMostIcons = 64;
  int toolbar_icons = 12;
  int im_icons = 10;
  int mailbox_icons = 8;
  int mailbox_pages = 3;
  bool saved_mail_count = false;
  bool operator==(const VersionLayout&) const = default;
};

struct ClientSettings {
  std::string screen_name = "Guest";
  bool signed_on = true;       // signed off: keywords open nothing, no message arrives
  bool welcome_window = true;  // the "Welcome, NAME!" window is open (when signed on)
  bool ims_on = true;          // the user's instant messages
  VersionLayout layout = {};
};

// How the client misbehaves, from when it is told (the windows open by then stay as they are).
struct OwnFaults {
  // Seconds by which every window the client opens in answer to a message, a keyword or a link
  // opens late (OpenAfter).
  double window_delay = 0;
  // Captions of windows that never open: what would open one does nothing.
  std::vector<std::string> never_opens = {};
  // The remove icons of the mail lists remove nothing.
  bool refuse_mail_removal = false;
  // Seconds after it is told when the client quits as Close does; negative: never.
  double quit_after = -1;
  // Each check box lets its first this many clicks go by unchanged (IgnoresClick).
  std::uint64_t ignored_checkbox_clicks = 0;
};

// What the client counts as it happens, for what a scenario makes happen after a count: a click
// on one of its icons or check boxes, a line the user sends in a room, a mail removed.
enum class Happening { kClick, kLine, kRemoval };

// What the client drops around what was typed in a box: blanks, tabs and line ends (not
// vertical tab or form feed, which it keeps).
std::string TrimTyped(std::string_view text);

class ClientCore {
 public:
  ClientCore(Host& host, ClientSettings settings);
  ClientCore(const ClientCore&) = delete;
  ClientCore& operator=(const ClientCore&) = delete;

  Host& host() { return host_; }
  double Now() { return host_.Now(); }
  const ClientSettings& settings() const { return settings_; }
  Members& members() { return members_; }
  const Members& members() const { return members_; }
  ClientRecord& records() { return records_; }
  const ClientRecord& records() const { return records_; }

  // A new window of the client (0 when the parent is gone). Its handler must end in Pass for
  // the messages it does not answer itself; without one, the window has Pass alone. Opening
  // and closing are recorded for the client's own windows: the top-level ones and those in
  // an area named by RecordWindowsIn.
  //
  // A window that others look for by its caption is made without one, and takes it (Caption)
  // once its children are there: a client that runs as a program of its own is looked at while
  // it works, and must never be found half made.
  Hwnd Make(const char* class_name, const std::string& caption, Hwnd parent,
            WindowHandler handler = nullptr, const char* base_class = "", int id = 0);
  // The same for a window described whole (its style and visibility too).
  Hwnd Make(WindowSpec spec) { return MakeWindow(std::move(spec)); }
  // Gives a window made without its caption its caption, once its children are there; the
  // client's own windows count as opened from then on. False when it is a window that never
  // opens (OwnFaults::never_opens): it is destroyed then, unrecorded, and the caller gives up.
  bool Caption(Hwnd hwnd, const std::string& caption);
  // A family's one window of its kind in the MDI area `area`: when `slot` holds it, brings it
  // up and gives 0; else makes an "AOL Child" on top of the area, without its caption (the
  // family gives it with Caption once the children are there), keeps it in `slot` until it is
  // destroyed, and gives it (0 when the area is gone).
  Hwnd OpenOnce(Hwnd& slot, Hwnd area);
  // An icon, with a tool tip that says what it does, that runs `action` when the button
  // pressed on it is let go over it.
  Hwnd AddIcon(Hwnd parent, const std::string& tooltip, std::function<void()> action = nullptr);
  // The windows made in `area` (the MDI area) are windows of the client's own.
  void RecordWindowsIn(Hwnd area) { window_area_ = area; }
  // The oldest of the client's own windows of this caption (letter case counting), those in
  // the MDI area first; 0 when none is.
  Hwnd OldestWindowOf(const std::string& caption);
  // A check box of the client's own, "_AOL_Checkbox" with `caption`: a click (the button
  // pressed on it and let go) toggles it, is recorded and runs `clicked` with the new state;
  // BM_SETCHECK checks it for any value but 0 and clears it for 0; BM_GETCHECK answers
  // BST_CHECKED or BST_UNCHECKED.
  Hwnd AddCheckbox(Hwnd parent, const std::string& caption, bool checked,
                   std::function<void(bool checked)> clicked = nullptr);
  // Whether the check box is checked (false for any other window).
  bool Checked(Hwnd box) const;
  // The end of every handler of the client: the window's default behaviour, and on
  // WM_DESTROY the client forgets the window.
  LRESULT Pass(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // Destroys a window of the client's own without the record of its closing, for a family
  // that records the closing in a form of its own (a dialog dismissed, with its text and how).
  void DestroyUnrecorded(Hwnd hwnd);
  // Runs `forget` when the window is destroyed, so that a family drops what it keeps of it.
  void WhenDestroyed(Hwnd hwnd, std::function<void()> forget);
  // Runs `action` once, `delay` seconds from now, unless the client closes before.
  void After(double delay, std::function<void()> action);
  // What opens a window in answer to something from outside (a message, a keyword, a link)
  // goes through here: `open` runs `delay` seconds from now and the faults' window delay later,
  // as After; at once when both are 0.
  void OpenAfter(double delay, std::function<void()> open);
  // A menu command of a family's one window (OpenOnce): when `slot` holds it, it is brought up
  // at once, since nothing opens and a slow client is late only with what it opens; otherwise
  // `open` runs as OpenAfter(0, open) runs it, and should open through OpenOnce, for a command
  // given again meanwhile. So a window that closes while the command waits for its delay,
  // slow client or quick, is not opened anew by it.
  void BringUpOrOpen(const Hwnd& slot, std::function<void()> open);

  // From now on the client misbehaves so; quit_after counts from now.
  void SetFaults(OwnFaults faults);
  const OwnFaults& faults() const { return faults_; }
  // Whether the check box lets this click go by (OwnFaults::ignored_checkbox_clicks); each
  // call counts one click of the box.
  bool IgnoresClick(Hwnd box);

  // Counts one of `what`; the listeners then hear it with the count so far, from 1.
  void Count(Happening what);
  using CountListener = std::function<void(Happening what, std::uint64_t count)>;
  void OnCount(CountListener listener) { count_listeners_.push_back(std::move(listener)); }

  // Ends the client, once. The families must still live: their windows hear WM_DESTROY.
  void Close();
  bool closed() const { return closed_; }

 private:
  Hwnd MakeWindow(WindowSpec spec);
  struct Checkbox {
    bool checked = false;
    bool pressed = false;
    std::function<void(bool)> clicked;
  };

  LRESULT IconHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT CheckboxHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void Forget(Hwnd hwnd);

  Host& host_;
  const ClientSettings settings_;
  Members members_;
  ClientRecord records_;
  std::set<Hwnd> top_level_;
  Hwnd window_area_ = 0;
  std::set<Hwnd> uncaptioned_;  // own windows made without a caption, not yet recorded as open
  std::map<Hwnd, std::string> own_windows_;  // by handle: the class, for the record of closing
  std::multimap<Hwnd, std::function<void()>> forgetters_;
  std::map<Hwnd, std::function<void()>> icon_actions_;
  std::set<Hwnd> pressed_icons_;
  std::map<Hwnd, Checkbox> checkboxes_;
  std::set<TimerId> timers_;
  OwnFaults faults_;
  std::map<Hwnd, std::uint64_t> clicks_let_by_;  // per check box
  std::map<Happening, std::uint64_t> counts_;
  std::vector<CountListener> count_listeners_;
  bool closed_ = false;
};

}  // namespace idle
