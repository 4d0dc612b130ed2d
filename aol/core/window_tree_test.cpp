#include "idle/aol/core/window_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/testing/simulated_desktop.h"

namespace idle {
namespace {

// A client's windows built by hand in a process of their own, beside a window of the
// program's own process.
class WindowTreeTest : public ::testing::Test {
 protected:
  // `base` names the standard control whose behaviour the class takes on: "_AOL_Listbox" over
  // "ListBox" answers LB_ADDSTRING. A parent of 0 makes a top-level window.
  Hwnd Make(Host& host, const std::string& cls, const std::string& caption, Hwnd parent,
            const std::string& base = "", DWORD style = 0, bool visible = true) {
    WindowSpec spec;
    spec.class_name = cls;
    spec.caption = caption;
    spec.parent = parent;
    spec.base_class = base;
    spec.style = style;
    spec.visible = visible;
    return host.NewWindow(spec);
  }

  std::vector<Hwnd> Handles(const std::vector<WindowNode>& nodes) {
    std::vector<Hwnd> handles;
    for (const WindowNode& node : nodes) handles.push_back(node.hwnd);
    return handles;
  }

  EventPump pump_;
  ScopedPump pump_installed_{&pump_};
  VirtualClock clock_;
  ScopedClock clock_installed_{&clock_};
  SimulatedDesktop desktop_;
};

TEST_F(WindowTreeTest, ReadsEachWindowAsItsClassAnswersAndTheChildrenInZOrder) {
  Host& client = desktop_.NewProcess();
  const Hwnd frame = Make(client, "AOL Frame25", "America Online", 0);
  const Hwnd area = Make(client, "MDIClient", "", frame);
  const Hwnd room = Make(client, "AOL Child", "Lobby", area, "", 0, false);
  const Hwnd view = Make(client, "RICHCNTL", "", room, "Edit", ES_MULTILINE);
  // Sent after the window was made with an empty caption, so caption and text differ and a mix-up
  // of the two reads would show.
  SendMessageA(view, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Ann: hi"));
  const Hwnd people = Make(client, "_AOL_Listbox", "", room, "ListBox");
  for (const char* name : {"Ann", "Bob"}) {
    SendMessageA(people, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  const Hwnd box = Make(client, "_AOL_Checkbox", "Ignore", room, "Button", BS_AUTOCHECKBOX);
  SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
  const Hwnd icon = Make(client, "_AOL_Icon", "", room);

  const WindowNode tree = ReadWindowTree(frame);
  DWORD client_pid = 0;
  GetWindowThreadProcessId(frame, &client_pid);
  EXPECT_EQ(tree.class_name, "AOL Frame25");
  EXPECT_EQ(tree.caption, "America Online");
  EXPECT_EQ(tree.process_id, client_pid);
  EXPECT_TRUE(tree.visible);
  // Asserted rather than expected, because the next lines index into this list.
  ASSERT_EQ(Handles(tree.children), std::vector<Hwnd>{area});
  ASSERT_EQ(tree.children[0].children.size(), 1u);
  const WindowNode& lobby = tree.children[0].children[0];
  EXPECT_EQ(lobby.caption, "Lobby");
  EXPECT_FALSE(lobby.visible);
  // Children come in the order they were made, each new one below its siblings. A new top-level
  // window goes on top instead, as the next test shows.
  EXPECT_EQ(Handles(lobby.children), (std::vector<Hwnd>{view, people, box, icon}));
  EXPECT_FALSE(lobby.children[0].visible) << "a child of a hidden window";
  EXPECT_EQ(lobby.children[0].caption, "") << "another process's control: its name as made";
  EXPECT_EQ(lobby.children[0].text, "Ann: hi") << "its text, by WM_GETTEXT";
  EXPECT_EQ(lobby.children[1].items, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(lobby.children[2].check, BST_CHECKED);
  // What a class does not answer is not asked.
  const WindowNode& plain = lobby.children[3];
  // These are tested as optionals, so a text that was asked for and came back empty would count as
  // present and fail.
  EXPECT_FALSE(plain.text || plain.items || plain.check);
  EXPECT_FALSE(lobby.children[1].text || lobby.children[1].check);
  EXPECT_FALSE(lobby.children[2].items);
}

TEST_F(WindowTreeTest, TopLevelWindowsAreTheClientsUnlessAllAreAskedFor) {
  EXPECT_TRUE(ReadTopLevelWindows(false).empty()) << "no client";
  const Hwnd own = Make(desktop_, "ThunderForm", "idle", 0);
  // A window exists now, but without an "AOL Frame25" the client's process is 0 and the walk is
  // not begun.
  EXPECT_TRUE(ReadTopLevelWindows(false).empty()) << "still no client";
  EXPECT_EQ(ClientProcessId(), 0u);
  Host& client = desktop_.NewProcess();
  const Hwnd frame = Make(client, "AOL Frame25", "America Online", 0);
  // Shares the client's process but is no child of the frame, so only its process id can tell that
  // it belongs to the client.
  const Hwnd dialog = Make(client, "#32770", "America Online", 0);  // on top of the frame
  const Hwnd other = Make(desktop_.NewProcess(), "Notepad", "notes", 0);
  EXPECT_EQ(ClientProcessId(), client.ProcessId());
  EXPECT_EQ(Handles(ReadTopLevelWindows(false)), (std::vector<Hwnd>{dialog, frame}));
  EXPECT_EQ(Handles(ReadTopLevelWindows(true)), (std::vector<Hwnd>{other, dialog, frame, own}));
}

}  // namespace
}  // namespace idle
