#pragma once
// The client's "America Online" dialogs: a top-level "#32770" window with an "OK" button, an
// icon and a message. The button (clicked, or pressed with the space key), Enter and Escape
// close it. Every text a dialog shows is recorded: the first one, and each change; and so is
// its closing.

#include <map>
#include <string>

#include "platform/host.h"
#include "substitute/client_core.h"

namespace idle {

class Dialogs {
 public:
  explicit Dialogs(ClientCore& core) : core_(core) {}
  Dialogs(const Dialogs&) = delete;
  Dialogs& operator=(const Dialogs&) = delete;

  // Opens a dialog showing `text` and gives its window.
  Hwnd Show(const std::string& text);
  // Shows `text` in the dialog instead of what it showed; false (and nothing recorded) when
  // the dialog is closed.
  bool ChangeText(Hwnd dialog, const std::string& text);

 private:
  static constexpr int kOkId = 1;

  ClientCore& core_;
  std::map<Hwnd, Hwnd> messages_;  // each open dialog's message Static
};

}  // namespace idle
