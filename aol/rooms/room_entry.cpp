// Entering rooms, step by step as the client expects it. The waits: both
// loops of WaitForRoom are WaitFor's, so they end at the process-wide bound, one budget for the
// two. When the wait for the room or dialog runs out, WaitForRoom returns at once; when the
// pressing runs out (a dialog whose OK button never closes it), it presses no more. Each pass
// after the first waits the poll interval, as every wait does, instead of spinning.
#include "idle/aol/rooms/room_entry.h"

#include "idle/aol/core/chat.h"
#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/rooms/letter_case.h"
#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/text/text_utils.h"

namespace idle {
namespace {

constexpr char kRoomLink[] = "aol://2719:";

// A room name as WaitForRoom compares it: without any space (other blanks stay).
std::string WithoutSpaces(const std::string& text) { return ReplaceText(text, " ", ""); }

struct ClientDialog {
  Hwnd dialog = 0;
  Hwnd ok = 0;
};

ClientDialog FindClientDialog() {
  ClientDialog found;
  found.dialog = FindWindowA("#32770", "America Online");
  found.ok = FindChild(found.dialog, 0, "Button", "OK");
  return found;
}

}  // namespace

void EnterRoom61(const std::string& room_name) {
  RunKeyword(std::string(kRoomLink) + "61-2-" + room_name);
}

void EnterRoom2(const std::string& room_name) {
  RunKeyword(std::string(kRoomLink) + "2-2-" + room_name);
}

void EnterRoom21(const std::string& room_name) {
  RunKeyword(std::string(kRoomLink) + "21-2-" + room_name);
}

void WaitForRoom(const std::string& room_name) {
  ClientOperation operation;  // both loops draw on one bound
  const std::string wanted = WithoutSpaces(room_name);

  ClientDialog found;
  if (!WaitFor({"AOL Child", room_name, "to open (or the client's dialog)"}, [&] {
        const std::string current = WithoutSpaces(GetWindowCaption(FindChatRoom()));
        found = FindClientDialog();
        return (found.dialog != 0 && found.ok != 0) || SameLowered(current, wanted);
      })) {
    return;
  }
  DoEvents();

  if (found.dialog != 0) {
    // Every pass presses the OK button it found, so a dialog that follows is dismissed too.
    if (!WaitFor({"#32770", "America Online", "to close"}, [&] {
          PressSpace(found.ok);
          PressSpace(found.ok);
          found = FindClientDialog();
          return found.ok == 0;
        })) {
      return;
    }
  }
  DoEvents();
}

}  // namespace idle
