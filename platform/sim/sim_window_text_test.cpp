#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/sim/sim_desktop.h"
#include "idle/platform/sim/sim_test_windows.h"

namespace idle {
namespace {

// A desktop installed for the test, and a second process on it, as the client is.
class SimWindowTextTest : public ::testing::Test {
 protected:
  // Declared first, so it is destroyed last: installed_ holds its address and client_ refers to a
  // process that it made.
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
  Host& client_ = desktop_.NewProcess();
};

TEST_F(SimWindowTextTest, TextMessagesCopyAtMostTheBufferLessOne) {
  const Hwnd w = desktop_.NewWindow(Spec("RICHCNTL", "hello"));
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  // A size of 3 leaves two bytes of text and the NUL in buffer[2], so the 'x' in buffer[3] must
  // survive.
  EXPECT_EQ(desktop_.SendMessageA(w, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_STREQ(buffer, "he");
  EXPECT_EQ(buffer[3], 'x');
  EXPECT_EQ(desktop_.SendMessageA(w, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(desktop_.GetWindowTextA(w, buffer, 6), 5);
  EXPECT_STREQ(buffer, "hello");
  // Room for one byte holds just the NUL: the count is 0, yet the buffer is emptied.
  EXPECT_EQ(desktop_.GetWindowTextA(w, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  // The call layer turns the two UTF-8 bytes C3 A9 into the single code page byte E9.
  EXPECT_EQ(SendMessageA(w, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("caf\xc3\xa9")), 1);
  EXPECT_EQ(desktop_.Text(w), "caf\xe9") << "stored in the code page";
  EXPECT_EQ(desktop_.View(w)->text, "caf\xc3\xa9") << "shown to the observer in UTF-8";
}

TEST_F(SimWindowTextTest, GetWindowTextReadsAnotherProcesssWindowsWithoutAMessage) {
  int messages = 0;  // text messages that the windows' procedures see
  auto counting = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETTEXT || m == WM_GETTEXTLENGTH) ++messages;
    return client_.DefaultHandler(h, m, w, l);
  };
  auto make = [&](Host& host, const char* class_name, const char* base, Hwnd parent) {
    WindowSpec spec = Spec(class_name, "made", parent, counting);
    spec.base_class = base;
    return host.NewWindow(spec);
  };
  const Hwnd frame = make(client_, "AOL Frame25", "", 0);
  const Hwnd area = make(client_, "MDIClient", "", frame);
  const Hwnd room = make(client_, "AOL Child", "", area);
  const Hwnd edit = make(client_, "_AOL_Edit", "Edit", room);
  const Hwnd button = make(client_, "Button", "Button", room);
  const Hwnd view = make(client_, "RICHCNTL", "", room);
  const Hwnd own_edit = make(desktop_, "Edit", "Edit", 0);  // the program's own
  struct Case {
    const char* name;
    Hwnd hwnd;
    const char* window_text;  // GetWindowTextA
  };
  const Case cases[] = {
      {"a top-level window: its caption", frame, "set"},
      {"an MDI child: its caption", room, "set"},
      {"an edit box: nothing, as Windows documents (it keeps its text itself)", edit, ""},
      {"a button: the text the system keeps", button, "set"},
      {"a plain control: the text the system keeps", view, "set"},
      {"the program's own edit box: asked, its text", own_edit, "set"},
  };
  for (const Case& c : cases) {
    SendMessageA(c.hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("set"));
    messages = 0;
    char buffer[16] = "";
    EXPECT_EQ(GetWindowTextA(c.hwnd, buffer, sizeof buffer), std::strlen(c.window_text)) << c.name;
    EXPECT_STREQ(buffer, c.window_text) << c.name;
    // The length call may give more than the text's length, as Windows allows (the call layer
    // gives room for the text in UTF-8), never less.
    EXPECT_GE(GetWindowTextLengthA(c.hwnd), std::strlen(c.window_text)) << c.name;
    EXPECT_EQ(messages != 0, c.hwnd == own_edit) << c.name << ": asked only when its own";
    EXPECT_EQ(SendMessageA(c.hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 3)
        << c.name;
    EXPECT_STREQ(buffer, "set") << c.name << ": WM_GETTEXT gives the current text";
  }
  EXPECT_EQ(FindWindowExA(room, 0, "_AOL_Edit", "made"), 0u) << "the system keeps no name of it";
  EXPECT_EQ(FindWindowExA(room, 0, "_AOL_Edit", "set"), 0u);
  EXPECT_EQ(FindWindowExA(room, 0, "_AOL_Edit", ""), edit);
  EXPECT_EQ(FindWindowExA(room, 0, "Button", "set"), button) << "a button's the system keeps";
}

}  // namespace
}  // namespace idle
