#include "idle/aol/mail/compose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait.h"
#include "idle/aol/core/window_ops.h"
#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/text/utf8.h"

namespace idle {
namespace {

constexpr int kComposeIcons = 14;
constexpr int kWriteMailSend = 14;
constexpr int kSendNowSend = 12;

// A compose window's parts, looked up afresh.
struct ComposeParts {
  Hwnd window = 0;
  Hwnd address = 0;
  Hwnd unused = 0;
  Hwnd subject = 0;
  Hwnd message = 0;
  Hwnd combo = 0;
  Hwnd font = 0;
  std::array<Hwnd, kComposeIcons + 1> icons{};  // icons[n]: the n-th, from 1

  // Every part is there, and the window has fourteen icons of its own: the chain of lookups
  // that reaches the fourteenth never ran past the last one and started again at the first.
  bool Ready() const {
    const bool icons_there = std::all_of(icons.begin() + 1, icons.end(), [](Hwnd h) { return h; });
    return window != 0 && address != 0 && unused != 0 && subject != 0 && message != 0 &&
           combo != 0 && font != 0 && icons_there;
  }
};

ComposeParts PartsOf(Hwnd window) {
  ComposeParts parts;
  parts.window = window;
  parts.address = FindChild(window, 0, "_AOL_Edit", nullptr);
  parts.unused = FindChild(window, parts.address, "_AOL_Edit", nullptr);
  parts.subject = FindChild(window, parts.unused, "_AOL_Edit", nullptr);
  parts.message = FindChild(window, 0, "RICHCNTL", nullptr);
  parts.combo = FindChild(window, 0, "_AOL_Combobox", nullptr);
  parts.font = FindChild(window, 0, "_AOL_Fontcombo", nullptr);
  for (int n = 1; n <= kComposeIcons; ++n) {
    parts.icons[n] = FindChild(window, parts.icons[n - 1], "_AOL_Icon", nullptr);
  }
  return parts;
}

bool HasSendNowStatic(Hwnd child) { return FindChild(child, 0, "_AOL_Static", "Send Now") != 0; }

std::vector<Hwnd> WriteMailWindows(Hwnd area) { return WindowsOf(area, "AOL Child", "Write Mail"); }
std::vector<Hwnd> SendNowWindows(Hwnd area) {
  return WindowsOf(area, "AOL Child", nullptr, HasSendNowStatic);
}
std::vector<Hwnd> ErrorWindows(Hwnd area) { return WindowsOf(area, "AOL Child", "Error"); }
bool Contains(const std::vector<Hwnd>& windows, Hwnd w) {
  return std::find(windows.begin(), windows.end(), w) != windows.end();
}

// The pause between send passes. It lasts as Pause(1) does, but it is part of the wait for the
// window to go, and draws on the operation's budget: false once the budget is spent.
bool PassPause() {
  Clock& clock = ProgramClock();
  const double start = std::nearbyint(clock.Now());
  return WaitFor({"AOL Child", "", "to close (the Send Now window)"},
                 [&] { return clock.Now() - start >= 1; });
}

// The text without its spaces, lower-cased, as characters.
std::vector<std::uint32_t> Squeezed(std::string text) {
  std::erase(text, ' ');
  return utf8::LoweredChars(text);
}

// WriteMail, giving the "Write Mail" window it sent from; 0 when none got ready within the bound.
Hwnd WriteMailFrom(const std::string& address, const std::string& subject,
                   const std::string& message) {
  ClientOperation operation;
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  const Hwnd area = FindChild(frame, 0, "MDICLIENT", nullptr);
  const Hwnd bar = FindChild(frame, 0, "AOL Toolbar", nullptr);
  const Hwnd tools = FindChild(bar, 0, "_AOL_Toolbar", nullptr);
  const Hwnd icon = NthChild(tools, "_AOL_Icon", 2);
  const std::vector<Hwnd> drafts = WriteMailWindows(area);  // the user's own
  PostMessageA(icon, WM_LBUTTONDOWN, 0, 0);
  PostMessageA(icon, WM_LBUTTONUP, 0, 0);
  DoEvents();

  ComposeParts parts;
  if (!WaitFor({"AOL Child", "Write Mail"}, [&] {
        parts = PartsOf(FirstNew(WriteMailWindows(area), drafts));
        return parts.Ready();
      })) {
    return 0;
  }
  SetControlText(parts.address, address);
  DoEvents();
  SetControlText(parts.subject, subject);
  DoEvents();
  SetControlText(parts.message, message);
  DoEvents();
  Pause(0);
  ClickIcon(parts.icons[kWriteMailSend]);
  return parts.window;
}

}  // namespace

void WriteMail(const std::string& address, const std::string& subject, const std::string& message) {
  WriteMailFrom(address, subject, message);
}

Hwnd FindSendNowWindow() { return FindClientWindow(HasSendNowStatic); }

Hwnd FindOpenMail() {
  return FindClientWindow([](Hwnd child) {
    const Hwnd rich = FindChild(child, 0, "RICHCNTL", nullptr);
    const Hwnd second = FindChild(child, rich, "RICHCNTL", nullptr);
    const Hwnd combo = FindChild(child, 0, "_AOL_Combobox", nullptr);
    const Hwnd font = FindChild(child, 0, "_AOL_FontCombo", nullptr);
    return rich != 0 && second == 0 && combo == 0 && font == 0;
  });
}

void SendFromOpenMail(const std::string& address, const std::string& message,
                      bool drop_subject_start) {
  ClientOperation operation;
  const Hwnd open = FindOpenMail();
  if (open == 0) return;
  const Hwnd area = FindMdiArea();
  const std::vector<Hwnd> others = SendNowWindows(area);  // the user's own
  const std::vector<Hwnd> old_errors = ErrorWindows(area);
  ClickIcon(NthChild(open, "_AOL_Icon", 7));

  ComposeParts parts;
  if (!WaitFor({"AOL Child", "", "to open (a Send Now window)"}, [&] {
        parts = PartsOf(FirstNew(SendNowWindows(area), others));
        return parts.Ready();
      })) {
    return;
  }
  if (drop_subject_start) {
    const std::string subject = GetControlText(parts.subject);
    SetControlText(parts.subject, subject.substr(utf8::ByteOffsetOfChar(subject, 5)));
    DoEvents();
  }
  SetControlText(parts.address, address);
  DoEvents();
  SetControlText(parts.message, message);
  DoEvents();

  // The passes test before each pass, find the report before the window, and press in every
  // pass, the one that finds the report too.
  Hwnd win = parts.window;
  Hwnd err = 0;
  while (win != 0 && err == 0) {
    DoEvents();
    err = FirstNew(ErrorWindows(area), old_errors);
    win = Contains(SendNowWindows(area), parts.window) ? parts.window : 0;
    ClickIcon(NthChild(win, "_AOL_Icon", kSendNowSend));
    if (!PassPause()) return;
  }
  if (win == 0) CloseWin(open);
}

bool CheckScreenName(const std::string& screen_name) {
  ClientOperation operation;
  const Hwnd area = FindMdiArea();
  const std::vector<Hwnd> old_errors = ErrorWindows(area);
  const Hwnd mail = WriteMailFrom("*, " + screen_name, "You alive?", "=)");

  Hwnd err = 0;
  std::string report;
  if (!WaitFor({"AOL Child", "Error", "to show its report"}, [&] {
        err = FirstNew(ErrorWindows(area), old_errors);
        const Hwnd view = FindChild(err, 0, "_AOL_View", nullptr);
        report = GetControlText(view);
        return err != 0 && view != 0 && !report.empty();
      })) {
    return false;
  }
  const std::vector<std::uint32_t> name = Squeezed(screen_name);
  const std::vector<std::uint32_t> text = Squeezed(report);
  const bool named = std::search(text.begin(), text.end(), name.begin(), name.end()) != text.end();

  const std::vector<Hwnd> old_dialogs = ClientDialogs();
  CloseWin(err);
  DoEvents();
  CloseWin(mail);
  DoEvents();
  Hwnd no = 0;
  if (!WaitFor({"#32770", "America Online", "to open (with its button \"&No\")"}, [&] {
        const Hwnd dialog = FirstNew(ClientDialogs(), old_dialogs);
        no = FindChild(dialog, 0, "Button", "&No");
        return dialog != 0 && no != 0;
      })) {
    return false;
  }
  PressSpace(no);
  return !named;
}

void CloseMailWindows() {
  ClientOperation operation;
  WaitFor({"AOL Child", "", "to close (the Send Now window and the open mail)"}, [] {
    const Hwnd send_now = FindSendNowWindow();
    const Hwnd open = FindOpenMail();
    CloseWin(send_now);
    DoEvents();
    CloseWin(open);
    DoEvents();
    return send_now == 0 && open == 0;
  });
}

}  // namespace idle
