#include "idle/aol/core/instant_message.h"

#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/keyword.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

constexpr char kSendCaption[] = "Send Instant Message";
constexpr char kImKeyword[] = "aol://9293:";

Hwnd FindSendWindow(Hwnd area) { return FindChild(area, 0, "AOL Child", kSendCaption); }

// The text without its first `skip` characters and its last `drop` characters.
std::string CutChars(const std::string& text, std::size_t skip, std::size_t drop) {
  const std::size_t count = utf8::CharCount(text);
  // Keeps count - drop from wrapping below zero, as it would for an empty text with drop 1, and
  // begin from passing end.
  if (skip + drop >= count) return {};
  const std::size_t begin = utf8::ByteOffsetOfChar(text, skip);
  const std::size_t end = utf8::ByteOffsetOfChar(text, count - drop);
  return text.substr(begin, end - begin);
}

}  // namespace

void SendInstantMessage(const std::string& recipient, const std::string& text) {
  ClientOperation operation;
  const Hwnd area = FindMdiArea();
  RunKeyword(kImKeyword + recipient);

  Hwnd win = 0, rich = 0, send = 0;
  const bool opened = WaitFor({"AOL Child", kSendCaption}, [&] {
    win = FindSendWindow(area);
    rich = FindChild(win, 0, "RICHCNTL", nullptr);
    send = NthChild(win, "_AOL_Icon", 9);
    return win != 0 && rich != 0 && send != 0;
  });
  if (!opened) return;

  SendMessageA(rich, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  const std::vector<Hwnd> old_dialogs = ClientDialogs();  // the user's: never pressed here
  ClickIcon(send);

  Hwnd dialog = 0;
  const bool answered =
      WaitFor({"AOL Child", kSendCaption, "to close (or the client's dialog)"}, [&] {
        dialog = FirstNew(ClientDialogs(), old_dialogs);
        win = FindSendWindow(area);
        return dialog != 0 || win == 0;
      });
  if (!answered || dialog == 0) return;  // delivered: the send window has closed

  const Hwnd button = FindChild(dialog, 0, "Button", nullptr);
  PostMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
  PostMessageA(button, WM_KEYUP, VK_SPACE, 0);
  PostMessageA(win, WM_CLOSE, 0, 0);
}

// The client takes this recipient as a command rather than a member's name.
void ImsOn() {
  ClientOperation operation;
  SendInstantMessage("$IM_ON", "=)");
}

void ImsOff() {
  ClientOperation operation;
  SendInstantMessage("$IM_OFF", "=)");
}

void ImsOnFor(const std::string& screen_name) {
  ClientOperation operation;
  SendInstantMessage("$IM_ON, " + screen_name, "=)");
}

// For "Ann" the recipient becomes "$IM_OFF, Ann", which shuts out that one member and leaves the
// others as they were.
void ImsOffFor(const std::string& screen_name) {
  ClientOperation operation;
  SendInstantMessage("$IM_OFF, " + screen_name, "=)");
}

bool IsOnline(const std::string& screen_name) {
  ClientOperation operation;
  const Hwnd area = FindMdiArea();
  RunKeyword(kImKeyword + screen_name);

  Hwnd win = 0, ask = 0;
  const bool opened = WaitFor({"AOL Child", kSendCaption}, [&] {
    win = FindSendWindow(area);
    const Hwnd rich = FindChild(win, 0, "RICHCNTL", nullptr);
    const Hwnd first = FindChild(win, 0, "_AOL_Icon", nullptr);
    const Hwnd second = FindChild(win, first, "_AOL_Icon", nullptr);
    const Hwnd third = FindChild(win, second, "_AOL_Icon", nullptr);
    ask = third;
    for (int i = 4; i <= 10; ++i) ask = FindChild(win, ask, "_AOL_Icon", nullptr);
    // A chain that ran past the last icon starts again at the first: the 10th must differ.
    return win != 0 && rich != 0 && ask != 0 && ask != first && ask != second && ask != third;
  });
  if (!opened) return false;

  DoEvents();
  const std::vector<Hwnd> old_dialogs = ClientDialogs();  // the user's: never read nor pressed
  ClickIcon(ask);

  Hwnd dialog = 0, ok = 0;
  if (!WaitFor({"#32770", "America Online"}, [&] {
        dialog = FirstNew(ClientDialogs(), old_dialogs);
        ok = FindChild(dialog, 0, "Button", "OK");
        return dialog != 0 && ok != 0;
      })) {
    return false;
  }

  std::string answer;
  if (!WaitFor({"#32770", "America Online", "to show its answer"}, [&] {
        const Hwnd first = FindChild(dialog, 0, "Static", nullptr);
        const Hwnd second = FindChild(dialog, first, "Static", nullptr);
        if (second == 0) return false;
        answer = GetControlText(second);
        return utf8::CharCount(answer) >= 16;  // the short text comes first: wait for the answer
      })) {
    return false;
  }

  const bool online = answer.find("is online and able to receive") != std::string::npos;
  PressSpace(ok);
  PostMessageA(win, WM_CLOSE, 0, 0);
  return online;
}

Hwnd FindImWindow() {
  const Hwnd area = FindMdiArea();
  for (Hwnd child = FindChild(area, 0, "AOL Child", nullptr); child != 0;
       child = FindChild(area, child, "AOL Child", nullptr)) {
    const std::string caption = GetWindowCaption(child);
    const std::size_t at = caption.find("Instant Message");
    // Character 1, 2 or 3; "Send Instant Message" has it at 6.
    if (at != std::string::npos && utf8::CharCount(std::string_view(caption).substr(0, at)) < 3) {
      return child;
    }
  }
  return 0;
}

std::string GetImText() {
  return GetControlText(FindChild(FindImWindow(), 0, "RICHCNTL", nullptr));
}

std::string GetImLastMessage() {
  const std::string text = GetImText();
  // Take "Ann:", a Tab, a blank, "hi" and a line end: the Tab has 4 characters before it, so skip
  // is 6, the last character goes too, and "hi" is left.
  const std::size_t tab = text.rfind('\t');
  // Everything up to the last Tab and the one character after it goes, then the last character.
  // With too little left (or no text) the message is empty.
  const std::size_t skip =
      tab == std::string::npos ? 1 : utf8::CharCount(std::string_view(text).substr(0, tab)) + 2;
  return CutChars(text, skip, 1);
}

std::string GetImSender() {
  const std::string caption = GetWindowCaption(FindImWindow());
  const std::size_t colon = caption.find(':');
  if (colon == std::string::npos) return {};
  // A caption that ends in "From: Ann" leaves " Ann" here, and dropping the blank gives "Ann".
  const std::string after = caption.substr(colon + 1);  // then the one character behind it goes
  return CutChars(after, 1, 0);
}

void ImRespond(const std::string& reply) {
  const Hwnd win = FindImWindow();
  if (win == 0) return;
  const Hwnd first = FindChild(win, 0, "RICHCNTL", nullptr);
  const Hwnd box = FindChild(win, first, "RICHCNTL", nullptr);
  const Hwnd send = NthChild(win, "_AOL_Icon", 9);
  SendMessageA(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(reply.c_str()));
  DoEvents();
  ClickIcon(send);
}

}  // namespace idle
