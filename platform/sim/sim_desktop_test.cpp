/*
 * Checks the simulated desktop through the same free platform calls the program uses, and directly
 * where a test needs the host face, the observer's view or a call past the library. The fixture
 * installs a fresh pump, a virtual clock and the desktop, so waits take no real time and nothing
 * carries over between tests. Tests build small window trees with Make, often with a handler that
 * logs what it hears, then compare z-order, handles or logs with what Windows would give. Posted
 * messages and timers run only when a test calls DoEvents, which is what lets the order of events
 * be checked step by step.
 */
#include "idle/platform/sim/sim_desktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "idle/platform/api.h"
#include "idle/platform/ascii.h"
#include "idle/platform/clock.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/sim/sim_test_windows.h"
#include "idle/platform/trace.h"

namespace idle {
namespace {

// A desktop installed for the test, on a virtual clock.
class SimDesktopTest : public ::testing::Test {
 protected:
  // Makes a window of the desktop's first process; parent 0 puts it at the top level.
  Hwnd Make(const std::string& class_name, const std::string& caption = "", Hwnd parent = 0,
            WindowHandler handler = nullptr) {
    return desktop_.NewWindow(Spec(class_name, caption, parent, std::move(handler)));
  }

  // The children of `parent` of one class, by the n-th-child chain.
  std::vector<Hwnd> Chain(Hwnd parent, const char* class_name, int calls) {
    std::vector<Hwnd> found;
    Hwnd previous = 0;
    for (int i = 0; i < calls; ++i) {
      // Each result is the starting point of the next search. When the chain ends with 0, that 0
      // means "from the start" to the next call, so a caller that goes on counting comes round to
      // the first child again.
      previous = FindWindowExA(parent, previous, class_name, nullptr);
      found.push_back(previous);
    }
    return found;
  }

  // The order of these members is the order of set-up, and teardown runs backwards: the desktop
  // goes while the pump and the clock it uses are still installed.
  EventPump pump_;  // fresh, and installed before the desktop registers its queue with it
  ScopedPump pump_installed_{&pump_};
  VirtualClock clock_;
  ScopedClock clock_installed_{&clock_};
  SimDesktop desktop_;
  ScopedDesktop installed_{&desktop_};
};

// The static between the icons must be passed over without ending the chain, and six calls over
// three icons show both the 0 at the end and the new start after it.
TEST_F(SimDesktopTest, NthChildChainEndsWithZeroAndStartsAgain) {
  const Hwnd room = Make("AOL Child", "Lobby");
  const Hwnd a = Make("_AOL_Icon", "", room);
  Make("_AOL_Static", "", room);
  const Hwnd b = Make("_AOL_Icon", "", room);
  const Hwnd c = Make("_AOL_Icon", "", room);
  EXPECT_EQ(Chain(room, "_AOL_Icon", 6), (std::vector<Hwnd>{a, b, c, 0, a, b}));
  EXPECT_EQ(Chain(room, "_AOL_Listbox", 2), (std::vector<Hwnd>{0, 0}));
}

TEST_F(SimDesktopTest, FindWindowExWalksChildrenInZOrder) {
  const Hwnd area = Make("MDIClient", "", Make("AOL Frame25", "America Online"));
  const Hwnd first = Make("AOL Child", "first", area);  // children go below their siblings
  const Hwnd second = Make("AOL Child", "second", area);
  EXPECT_EQ(Chain(area, "AOL Child", 3), (std::vector<Hwnd>{first, second, 0}));

  desktop_.BringToTop(second);
  EXPECT_EQ(Chain(area, "AOL Child", 3), (std::vector<Hwnd>{second, first, 0}));

  // HWND_BOTTOM moves the window below its siblings; the coordinates count for nothing because of
  // SWP_NOMOVE and SWP_NOSIZE.
  EXPECT_TRUE(SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Chain(area, "AOL Child", 2), (std::vector<Hwnd>{first, second}));
  // A sibling as insert_after puts the window directly below that sibling, so `first` lands under
  // `second`.
  EXPECT_TRUE(SetWindowPos(first, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Chain(area, "AOL Child", 2), (std::vector<Hwnd>{second, first}));
  // `second` is on top already, so the order must come out unchanged.
  EXPECT_TRUE(SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(Chain(area, "AOL Child", 2), (std::vector<Hwnd>{second, first}));

  // After a window that is no sibling, Windows does nothing and answers success.
  EXPECT_TRUE(SetWindowPos(first, area, 5, 5, 50, 50, SWP_SHOWWINDOW));
  EXPECT_EQ(Chain(area, "AOL Child", 2), (std::vector<Hwnd>{second, first}));
  EXPECT_EQ(desktop_.View(first)->place.width, 0) << "not sized either";
  const Hwnd gone = Make("AOL Child", "", area);
  desktop_.DestroyWindow(gone);
  // A handle that no longer names a window fails, unlike the living window above that is merely no
  // sibling.
  EXPECT_FALSE(SetWindowPos(first, gone, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE))
      << "after a window that is gone";
}

// Four top-level windows: P topmost, then c, b and a as they were made, each on top.
TEST_F(SimDesktopTest, SetWindowPosActivatesTopLevelWindowsOntoTheTopOfTheirGroup) {
  struct Case {
    const char* name;
    char window;
    Hwnd insert_after;
    char after;  // instead of `insert_after`, one of the windows
    UINT flags;
    const char* order;  // topmost first; capital letters for the topmost windows
  };
  const Case cases[] = {
      {"to the bottom, not activated", 'c', HWND_BOTTOM, 0, SWP_NOACTIVATE, "Pbac"},
      {"to the bottom, activated: on top of the plain ones", 'a', HWND_BOTTOM, 0, 0, "Pacb"},
      {"a topmost one to the bottom, activated: no longer topmost", 'P', HWND_BOTTOM, 0, 0, "pcba"},
      {"the z-order kept, activated: on top", 'a', 0, 0, SWP_NOZORDER, "Pacb"},
      {"the z-order kept, not activated", 'a', 0, 0, SWP_NOZORDER | SWP_NOACTIVATE, "Pcba"},
      {"after a sibling, activated: on top of its group", 'a', 0, 'b', 0, "Pacb"},
      {"after a sibling, not activated: below it", 'c', 0, 'a', SWP_NOACTIVATE, "Pbac"},
      {"hidden: not activated", 'c', HWND_BOTTOM, 0, SWP_HIDEWINDOW, "Pbac"},
      {"made topmost: on top of all", 'b', HWND_TOPMOST, 0, 0, "BPca"},
  };
  for (const Case& c : cases) {
    std::map<char, Hwnd> windows;
    windows['P'] = Make("ThunderForm", "P");
    SetWindowPos(windows['P'], HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (char name : {'a', 'b', 'c'}) windows[name] = Make("Window", std::string(1, name));
    // The windows exist only once the loop has made them, so the table names a sibling by its
    // letter and the handle is looked up here.
    const Hwnd insert_after = c.after != 0 ? windows[c.after] : c.insert_after;
    EXPECT_TRUE(SetWindowPos(windows[c.window], insert_after, 0, 0, 0, 0,
                             c.flags | SWP_NOMOVE | SWP_NOSIZE))
        << c.name;
    std::string order;
    // Windows() returns a copy, so windows can be destroyed while the loop runs; that also clears
    // the desktop for the next case.
    for (const SimWindowView& view : desktop_.Windows()) {
      // The caption is lowered first so that the letter's case comes from the topmost state alone.
      // P, whose caption is a capital, must show as `p` once it is no longer topmost.
      const char name = ascii::Lower(view.text[0]);
      order += view.topmost ? static_cast<char>(name - 'a' + 'A') : name;
      desktop_.DestroyWindow(view.hwnd);
    }
    EXPECT_EQ(order, c.order) << c.name;
  }
}

TEST_F(SimDesktopTest, TopLevelZOrderKeepsTopmostWindowsAbove) {
  const Hwnd panel = Make("ThunderForm", "dezere vivi");
  EXPECT_TRUE(SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  const Hwnd frame = Make("AOL Frame25", "America Online");  // new windows open under it
  const Hwnd dialog = Make("#32770", "America Online");
  EXPECT_EQ(Chain(0, nullptr, 3), (std::vector<Hwnd>{panel, dialog, frame}));
  EXPECT_TRUE(desktop_.View(panel)->topmost);

  // Raising a plain window stops below the topmost group: the frame passes the dialog but not the
  // panel.
  desktop_.BringToTop(frame);
  EXPECT_EQ(Chain(0, nullptr, 3), (std::vector<Hwnd>{panel, frame, dialog}));
  // Losing the topmost state puts the panel on top of the plain windows. The order looks the same
  // as before, so only the flag and the next raise show the difference.
  SetWindowPos(panel, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(desktop_.View(panel)->topmost);
  EXPECT_EQ(Chain(0, nullptr, 3), (std::vector<Hwnd>{panel, frame, dialog}));
  // With the panel now a plain window, the dialog can rise above it.
  desktop_.BringToTop(dialog);
  EXPECT_EQ(Chain(0, nullptr, 3), (std::vector<Hwnd>{dialog, panel, frame}));
}

// The handler reads the window's state from inside the message, which proves that the change is
// already in place when the window hears of it.
TEST_F(SimDesktopTest, AWindowHearsOfItsChangedPlaceAfterTheChange) {
  struct Heard {
    WINDOWPOS pos;
    bool topmost_then;
  };
  std::vector<Heard> heard;
  const Hwnd panel = Make("ThunderForm", "dezere vivi", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_WINDOWPOSCHANGED) {
      // The structure is copied, because the pointer in lparam is good only while the message is
      // being handled.
      heard.push_back({*reinterpret_cast<const WINDOWPOS*>(l), desktop_.View(h)->topmost});
    }
    return desktop_.DefaultHandler(h, m, w, l);
  });
  ASSERT_TRUE(SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  ASSERT_TRUE(SetWindowPos(panel, HWND_TOP, 5, 6, 70, 80, SWP_NOZORDER));
  // The handle is one the desktop has not given out. The call must fail without a message to the
  // panel, so two entries remain.
  ASSERT_FALSE(SetWindowPos(panel + 100, HWND_TOPMOST, 0, 0, 0, 0, 0)) << "no such window";
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].pos.hwnd, panel);
  EXPECT_EQ(heard[0].pos.hwndInsertAfter, HWND_TOPMOST);
  // The flags arrive as the caller passed them, which lets a handler tell which of the other
  // fields count.
  EXPECT_EQ(heard[0].pos.flags, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(heard[0].topmost_then);
  EXPECT_EQ(heard[1].pos.x, 5);
  EXPECT_EQ(heard[1].pos.cy, 80);
  EXPECT_EQ(heard[1].pos.flags, SWP_NOZORDER);
}

// A null class or caption leaves that part open. Captions are stored in code page 1252 but
// searched for in UTF-8, so a match takes a conversion as well as the folding of letter case.
TEST_F(SimDesktopTest, ClassAndCaptionIgnoreLetterCaseCaptionMustMatchWhole) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd area = Make("MDIClient", "", frame);
  const Hwnd room = Make("AOL Child", "Lobby", area);
  const Hwnd untitled = Make("AOL Child", "", area);
  // Captions in the code page, as the client makes them.
  const Hwnd cafe = Make("AOL Child", "Caf\xe9", area);
  // The capitals of these two letters, \x9c and \xff, lie outside Latin-1, so folding by a fixed
  // distance between small and capital letters would miss them.
  const Hwnd oeuvre = Make("AOL Child", "\x9cuvre \xff", area);
  // The literal is split because a hex escape takes in as many hex digits as follow, and the
  // letter e would become part of it.
  const Hwnd strasse = Make("AOL Child",
                            "Stra\xdf"
                            "e \xb5 \xd7",
                            area);
  struct Case {
    const char* name;
    Hwnd parent;
    const char* class_name;
    const char* caption;  // UTF-8, as the library asks
    Hwnd expected;
  };
  // The last case guards against folding by adding 0x20: the multiplication sign is 0xD7 and the
  // division sign 0xF7, exactly that far apart, yet they are not a pair of letters.
  const Case cases[] = {
      {"class in capitals", frame, "MDICLIENT", nullptr, area},
      {"class in small letters", frame, "mdiclient", nullptr, area},
      {"class and exact caption", area, "AOL Child", "Lobby", room},
      {"caption in other case", area, "AOL Child", "lOBBY", room},
      {"caption with a blank more", area, "AOL Child", "Lobby ", 0},
      {"caption shorter", area, "AOL Child", "Lob", 0},
      {"empty caption finds the untitled one", area, "AOL Child", "", untitled},
      {"any class by caption", area, nullptr, "LOBBY", room},
      {"a class of another level", area, "MDIClient", nullptr, 0},
      {"a code page letter in capitals", area, nullptr, "CAF\xc3\x89", cafe},
      {"the letters outside Latin-1", area, nullptr, "\xc5\x92UVRE \xc5\xb8", oeuvre},
      {"letters without a capital match only themselves", area, nullptr,
       "STRA\xc3\x9f"
       "E \xc2\xb5 \xc3\x97",
       strasse},
      {"sharp s is not SS", area, nullptr, "STRASSE \xc2\xb5 \xc3\x97", 0},
      {"the multiplication sign is no letter", area, nullptr,
       "STRA\xc3\x9f"
       "E \xc2\xb5 \xc3\xb7",
       0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindWindowExA(c.parent, 0, c.class_name, c.caption), c.expected) << c.name;
  }
  EXPECT_EQ(FindWindowA("aol frame25", "AMERICA ONLINE"), frame);
  EXPECT_EQ(FindWindowA("MDIClient", nullptr), 0u) << "inner classes never stand at the top level";
}

TEST_F(SimDesktopTest, LookupsUnderZeroGoneOrForeignHandlesFindNothing) {
  const Hwnd frame = Make("AOL Frame25");
  const Hwnd area = Make("MDIClient", "", frame);
  // This child has a different parent, so its handle is alive but useless as a starting point
  // under `area`.
  const Hwnd other = Make("AOL Child", "", Make("Other"));
  EXPECT_EQ(FindWindowExA(0, 0, "MDIClient", nullptr), 0u);
  EXPECT_EQ(FindWindowExA(area, other, "AOL Child", nullptr), 0u) << "after a foreign child";
  desktop_.DestroyWindow(frame);
  // A parent that is gone must not be taken for 0: the top level still holds the window "Other",
  // which would match this open search.
  EXPECT_EQ(FindWindowExA(frame, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(FindWindowExA(area, 0, nullptr, nullptr), 0u);
  EXPECT_FALSE(IsWindow(area));
}

TEST_F(SimDesktopTest, MessagesToZeroOrGoneWindowsDoNothing) {
  int calls = 0;
  const Hwnd target = Make("Box", "text", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    ++calls;
    // The added 100 marks answers that came through this handler, so a 0 later on shows that it
    // did not run.
    return desktop_.DefaultHandler(h, m, w, l) + 100;
  });
  EXPECT_EQ(desktop_.SendMessageA(target, WM_USER, 0, 0), 100);
  EXPECT_TRUE(PostMessageA(target, WM_USER, 0, 0));
  desktop_.DestroyWindow(target);
  // The calls made while the window lived don't count; from here on the handler must not be
  // reached.
  calls = 0;
  DoEvents();  // the message posted before it went is dropped
  EXPECT_EQ(desktop_.SendMessageA(target, WM_USER, 0, 0), 0);
  EXPECT_EQ(SendMessageA(target, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(SendMessageA(0, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
  EXPECT_FALSE(PostMessageA(target, WM_CLOSE, 0, 0));
  EXPECT_FALSE(PostMessageA(0, WM_CLOSE, 0, 0));
  EXPECT_EQ(desktop_.PendingMessages(), 0u);
  char buffer[8] = "keep";
  EXPECT_EQ(GetWindowTextA(target, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetWindowTextLengthA(target), 0);
  EXPECT_FALSE(ShowWindow(target, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(target));
  EXPECT_FALSE(SetWindowPos(target, HWND_TOPMOST, 0, 0, 0, 0, 0));
  // Starts at a value that is no answer, so that the 0 afterwards must have been written by the
  // call.
  DWORD pid = 77;
  EXPECT_EQ(GetWindowThreadProcessId(target, &pid), 0u);
  EXPECT_EQ(pid, 0u);
  EXPECT_EQ(calls, 0);
}

TEST_F(SimDesktopTest, ClassNamesAreCutToTheBufferAndGoWithTheWindow) {
  const Hwnd frame = Make("AOL Frame25", "America Online");
  const Hwnd list = Make("_AOL_Listbox", "", frame);
  char buffer[16] = "keep";
  TraceCapture capture;
  EXPECT_EQ(GetClassNameA(list, buffer, sizeof buffer), 12);
  EXPECT_STREQ(buffer, "_AOL_Listbox");
  // Room for 5 holds 4 characters and the closing zero, and the result counts only the characters.
  EXPECT_EQ(GetClassNameA(frame, buffer, 5), 4);
  EXPECT_STREQ(buffer, "AOL ");
  EXPECT_EQ(capture.Of("GetClassNameA").back().result, "4 \"AOL \"");
  std::strcpy(buffer, "keep");
  EXPECT_EQ(GetClassNameA(frame, buffer, 0), 0);
  EXPECT_STREQ(buffer, "keep") << "no room: nothing written";
  desktop_.DestroyWindow(frame);
  EXPECT_EQ(GetClassNameA(list, buffer, sizeof buffer), 0) << "gone with its parent";
  EXPECT_EQ(GetClassNameA(0, buffer, sizeof buffer), 0);
}

// The loop makes 400 windows, and the 100 even rounds close a parent along with its child, which
// leaves 200 alive. A reused handle would fail to enter the set.
TEST_F(SimDesktopTest, HandlesAreNeverZeroNorReused) {
  std::set<Hwnd> seen;
  for (int i = 0; i < 200; ++i) {
    const Hwnd parent = Make("P");
    const Hwnd child = Make("C", "", parent);
    ASSERT_NE(parent, 0u);
    EXPECT_TRUE(seen.insert(parent).second);
    EXPECT_TRUE(seen.insert(child).second);
    if (i % 2 == 0) SendMessageA(parent, WM_CLOSE, 0, 0);  // takes the child with it
  }
  int alive = 0;
  for (Hwnd h : seen) alive += IsWindow(h) ? 1 : 0;
  EXPECT_EQ(alive, 200);
}

// Message 3 is sent last but handled first, since a send does not queue. The post made while
// handling 1 waits for the following pass, so a handler that posts to itself can't keep one pass
// going for ever.
TEST_F(SimDesktopTest, SendRunsAtOncePostWaitsForDoEventsInOrder) {
  std::vector<WPARAM> handled;
  const Hwnd w = Make("Box", "", 0, [&](Hwnd h, UINT m, WPARAM wp, LPARAM l) {
    if (m == WM_USER) {
      handled.push_back(wp);
      if (wp == 1) PostMessageA(h, WM_USER, 9, 0);  // posted during a pass: the next pass
    }
    return desktop_.DefaultHandler(h, m, wp, l);
  });
  PostMessageA(w, WM_USER, 1, 0);
  PostMessageA(w, WM_USER, 2, 0);
  SendMessageA(w, WM_USER, 3, 0);
  EXPECT_EQ(handled, (std::vector<WPARAM>{3}));
  DoEvents();
  EXPECT_EQ(handled, (std::vector<WPARAM>{3, 1, 2}));
  DoEvents();
  EXPECT_EQ(handled, (std::vector<WPARAM>{3, 1, 2, 9}));
  DoEvents();
  EXPECT_EQ(handled.size(), 4u);
}

// The wait returns at time 0 as long as the close is pending and does not run it; only DoEvents
// does. With the queue empty the same call carries the virtual clock to 60.
TEST_F(SimDesktopTest, PostedMessagesWakeAWaitOnTheVirtualClock) {
  const Hwnd w = Make("Box");
  PostMessageA(w, WM_CLOSE, 0, 0);
  WaitUntil(60);
  EXPECT_EQ(clock_.Now(), 0) << "a pending message ends the wait at once";
  DoEvents();
  EXPECT_FALSE(IsWindow(w));
  WaitUntil(60);
  EXPECT_EQ(clock_.Now(), 60);
}

TEST_F(SimDesktopTest, AnotherProcessHandlesItsMessagesAndTimersWhileTheProgramsWait) {
  Host& client = desktop_.NewProcess();
  std::vector<std::string> handled;
  const auto logging = [&](const char* who, Host& host) {
    // `who` is copied because the parameter ends with the call to `logging`, while the handler
    // runs later.
    return [&, who](Hwnd h, UINT m, WPARAM wp, LPARAM l) {
      if (m == WM_USER) handled.push_back(std::string(who) + " " + std::to_string(wp));
      return host.DefaultHandler(h, m, wp, l);
    };
  };
  const Hwnd own = desktop_.NewWindow(Spec("Panel", "", 0, logging("program", desktop_)));
  const Hwnd theirs = client.NewWindow(Spec("Frame", "", 0, logging("client", client)));
  // Posts to the two processes alternate, so the limited pass has to pick the client's out from
  // between the program's without disturbing the rest.
  PostMessageA(own, WM_USER, 1, 0);
  PostMessageA(theirs, WM_USER, 2, 0);
  PostMessageA(own, WM_USER, 3, 0);
  PostMessageA(theirs, WM_USER, 4, 0);
  client.StartTimer(1, [&] { handled.push_back("client timer"); });
  desktop_.StartTimer(1, [&] { handled.push_back("program timer"); });

  DoEvents(EventScope::kOtherProcesses);
  EXPECT_EQ(handled, (std::vector<std::string>{"client 2", "client 4"}));
  EXPECT_EQ(desktop_.PendingMessages(), 2u) << "the program's messages keep their places";
  // Both timers are due at 1, but only the client's may end this wait; it stops there and not at
  // 5.
  WaitUntil(5, EventScope::kOtherProcesses);
  EXPECT_DOUBLE_EQ(clock_.Now(), 1) << "the program's pending messages do not end the sleep";
  DoEvents(EventScope::kOtherProcesses);
  EXPECT_EQ(handled.back(), "client timer");

  // A full pass now runs what was held back: the program's timer, overdue since 1, then its
  // messages in the order they were posted.
  DoEvents();
  EXPECT_EQ(handled, (std::vector<std::string>{"client 2", "client 4", "client timer",
                                               "program timer", "program 1", "program 3"}));
}

TEST_F(SimDesktopTest, NestedHandlersMayDestroyTheirWindows) {
  std::vector<std::string> log;
  // Declared ahead of its window, since the inner handler needs the handle and is made first; it
  // is captured by reference and filled in below.
  Hwnd outer = 0;
  const Hwnd inner = Make("Inner", "", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
      log.push_back("inner");
      // The outer handler is still on the stack at this point, waiting for its send to return, so
      // the desktop must keep the handler usable although its window is gone.
      desktop_.DestroyWindow(outer);  // destroys the window whose handler is running
      DoEvents();                     // a pass inside the handler
      log.push_back("inner end");
    }
    return desktop_.DefaultHandler(h, m, w, l);
  });
  outer = Make("Outer", "", 0, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
      log.push_back("outer");
      SendMessageA(inner, WM_USER, 0, 0);
      log.push_back("outer end, window " + std::string(desktop_.IsWindow(h) ? "alive" : "gone"));
      // Spelt as LRESULT so that both returns of the lambda have the same type. The value must
      // still reach the sender even though the window was destroyed on the way.
      return LRESULT{7};
    }
    if (m == WM_DESTROY) log.push_back("outer destroyed");
    return desktop_.DefaultHandler(h, m, w, l);
  });
  const Hwnd child = Make("Kid", "", outer, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) log.push_back("kid destroyed");
    return desktop_.DefaultHandler(h, m, w, l);
  });
  // Queued before the send, so it is there for the pass inside the inner handler to run.
  PostMessageA(inner, WM_SETTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(outer, WM_USER, 0, 0), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "outer destroyed", "kid destroyed",
                                           "inner end", "outer end, window gone"}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(desktop_.PendingMessages(), 0u) << "the nested pass ran the posted message";
}

// Destroying the child makes it destroy its parent, whose teardown comes back to the child already
// being destroyed. This must end, take the grandchild along and still report success for the first
// call.
TEST_F(SimDesktopTest, ChildDestroyingItsParentDuringDestroy) {
  Hwnd parent = Make("Parent");
  const Hwnd child = Make("Child", "", parent, [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) desktop_.DestroyWindow(parent);
    return desktop_.DefaultHandler(h, m, w, l);
  });
  const Hwnd grandchild = Make("Grandchild", "", child);
  EXPECT_TRUE(desktop_.DestroyWindow(child));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_TRUE(desktop_.Windows().empty());
}

TEST_F(SimDesktopTest, CloseDestroysTheWindowAndItsChildren) {
  std::vector<Hwnd> destroyed;
  // One handler serves three windows; the copies share the vector, which gives a single order: the
  // parent first, then its children from the top.
  auto record = [&](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) destroyed.push_back(h);
    return desktop_.DefaultHandler(h, m, w, l);
  };
  const Hwnd area = Make("MDIClient");
  const Hwnd room = Make("AOL Child", "Lobby", area, record);
  const Hwnd view = Make("RICHCNTL", "", room, record);
  const Hwnd input = Make("RICHCNTL", "", room, record);
  const Hwnd other = Make("AOL Child", "Welcome, Guest!", area);
  PostMessageA(room, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(room)) << "posted: nothing happens before DoEvents";
  DoEvents();
  EXPECT_EQ(destroyed, (std::vector<Hwnd>{room, view, input}));
  EXPECT_EQ(FindWindowExA(area, 0, "AOL Child", nullptr), other);
  // This window has no handler of its own, so the default behaviour alone must turn the system
  // command into a close.
  SendMessageA(other, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(other));
}

// ShowWindow returns whether the window was visible before, not whether the call succeeded.
TEST_F(SimDesktopTest, VisibilityFollowsTheAncestors) {
  const Hwnd frame = Make("AOL Frame25");
  const Hwnd child = Make("AOL Child", "", frame);
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_NE(ShowWindow(frame, SW_HIDE), 0) << "it was visible";
  EXPECT_FALSE(IsWindowVisible(child));
  // The view gives the window's own flag, which hiding the parent leaves set; IsWindowVisible asks
  // the ancestors too.
  EXPECT_TRUE(desktop_.View(child)->visible);
  EXPECT_EQ(ShowWindow(frame, SW_SHOW), 0) << "it was hidden";
  EXPECT_TRUE(IsWindowVisible(child));
  // SWP_NOMOVE makes the call ignore 10 and 20, so the place stays at 0 while the size changes.
  EXPECT_TRUE(SetWindowPos(frame, HWND_TOP, 10, 20, 300, 400, SWP_NOMOVE));
  const WindowRect place = desktop_.View(frame)->place;
  EXPECT_EQ(place.x, 0);
  EXPECT_EQ(place.width, 300);
  EXPECT_EQ(place.height, 400);
}

TEST_F(SimDesktopTest, CursorStaysOnTheScreen) {
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
  desktop_.SetScreenSize(800, 600);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  POINT point;
  // Positions are held within the screen: on a width of 800 the last column is 799, so 900 becomes
  // 799 and -5 becomes 0.
  EXPECT_TRUE(SetCursorPos(900, -5));
  EXPECT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 799);
  EXPECT_EQ(point.y, 0);
  EXPECT_FALSE(desktop_.GetCursorPos(nullptr));
}

TEST_F(SimDesktopTest, AppendedTextGoesAtTheEndAsOneChange) {
  const Hwnd view = Make("RICHCNTL", "Ann:\thi");
  const std::uint64_t count = desktop_.ChangeCount();
  // The added text is in the code page, where \xE9 is one byte. Text gives it back unchanged,
  // while the observer's view turns it into the two bytes of UTF-8.
  desktop_.AppendText(view, "\r\nBob:\t\xE9");
  EXPECT_EQ(desktop_.ChangeCount(), count + 1);
  EXPECT_EQ(desktop_.Text(view), "Ann:\thi\r\nBob:\t\xE9");
  EXPECT_EQ(desktop_.View(view)->text, "Ann:\thi\r\nBob:\t\xC3\xA9") << "code page 1252";
  // A call that finds no window must not count as a change, or a watcher would be woken for
  // nothing.
  desktop_.AppendText(view + 100, "gone");  // no such window: nothing
  EXPECT_EQ(desktop_.ChangeCount(), count + 1);
}

}  // namespace
}  // namespace idle
