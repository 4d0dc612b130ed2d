#pragma once
// The client's "America Online" dialogs: a top-level "#32770" window with an "OK" button, an
// icon and a message. The button (clicked, or pressed with the space key), Enter, Escape and
// WM_CLOSE close it. The client's questions are the same dialog with the buttons "&Yes", "&No"
// and "Cancel" in place of "OK". Every text a dialog shows is recorded (the first one, and each
// change); a dialog dismissed is recorded once, with its text and how, and by nothing else.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"

namespace idle {

// A dialog as a scenario opens it at the start: its message and its buttons' captions, each
// of which closes it as the client's own do.
struct DialogSetup {
  std::string text;
  std::vector<std::string> buttons = {"OK"};
  bool operator==(const DialogSetup&) const = default;
};

class Dialogs {
 public:
  explicit Dialogs(ClientCore& core) : core_(core) {}
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Opens a dialog showing `text` and gives its window.
  Hwnd Show(const std::string& text) { return Show(DialogSetup{text}); }
  // The same with other buttons: any of them, clicked or pressed, closes it as "OK" does.
  Hwnd Show(const DialogSetup& dialog);
  // Shows `text` in the dialog instead of what it showed; false (and nothing recorded) when
  // the dialog is closed.
  bool ChangeText(Hwnd dialog, const std::string& text);

  // The answers to a question, as the ids of its buttons.
  enum class Answer { kYes = 6, kNo = 7, kCancel = 2 };
  // Opens a question showing `text` and gives its window. A button (clicked, or pressed with
  // the space key) closes it and then `answered` hears which; Enter answers yes, Escape
  // cancels. A question closed otherwise has no answer.
  Hwnd Ask(const std::string& text, std::function<void(Answer)> answered);

 private:
  void Dismiss(Hwnd dialog, const char* how);
  // A dialog of the client's: the window, its buttons, the icon and the message.
  Hwnd Open(const std::string& text, WindowHandler handler,
            const std::vector<std::pair<std::string, int>>& buttons);

  ClientCore& core_;
  std::map<Hwnd, Hwnd> messages_;  // each open dialog's message Static
};

}  // namespace idle
