#include "idle/platform/win32/desktop_win32.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>

#include "idle/platform/api.h"
#include "idle/platform/event_pump.h"
#include "idle/platform/trace.h"
#include "idle/platform/win32/convert_win32.h"
// clang-format off: <windows.h> last, since it defines many of our names as macros
#include <windows.h>
// clang-format on

namespace idle {
namespace {

TEST(Win32ConvertTest, HandlesWidenWithTheirSignAndNarrowBack) {
  struct Case {
    Hwnd handle;
    std::intptr_t widened;
  };
  // 0x80000010 read as a signed 32-bit number is -0x7FFFFFF0, and the pointer takes that value;
  // going back drops the upper bits.
  const Case cases[] = {{0, 0},
                        {0x00010044, 0x00010044},
                        {0x7FFFFFFF, 0x7FFFFFFF},
                        {0x80000010, -0x7FFFFFF0},
                        {0xFFFFFFFE, -2},   // HWND_NOTOPMOST
                        {0xFFFFFFFF, -1}};  // HWND_TOPMOST
  for (const Case& c : cases) {
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(win32::ToHwnd(c.handle)), c.widened) << c.handle;
    EXPECT_EQ(win32::FromHwnd(win32::ToHwnd(c.handle)), c.handle);
    EXPECT_EQ(win32::FromHmenu(win32::ToHmenu(c.handle)), c.handle);
  }
}

TEST(Win32ConvertTest, MillisecondsOfAWaitNeverOverflow) {
  constexpr double kDay = 24 * 3600;
  struct Case {
    const char* name;
    double seconds;
    DWORD ms;
  };
  // The cap lies between the two long waits: 49 days are 4233600000 ms and fit below INFINITE - 1
  // (4294967294), while 50 days are 4320000000 ms and do not. Not a number gives 0 because it
  // fails the test for more than 0.
  const Case cases[] = {
      {"none", 0, 0},
      {"less than none", -3, 0},
      {"not a number", std::nan(""), 0},
      {"a fraction", 0.0004, 0},
      {"rounded", 1.2345, 1235},
      {"an hour", 3600, 3600000},
      {"49 days", 49 * kDay, 49 * 86400000u},
      {"50 days, past 32 bits", 50 * kDay, INFINITE - 1},
      {"for ever", std::numeric_limits<double>::infinity(), INFINITE - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(win32::Milliseconds(c.seconds), c.ms) << c.name;
  EXPECT_EQ(win32::Milliseconds(1e9, USER_TIMER_MAXIMUM), USER_TIMER_MAXIMUM);
}

// A plain window of this thread, whose text is kept by DefWindowProc.
HWND MakeWindow(const char* text) {
  return ::CreateWindowExA(0, "Static", text, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

// A window on a thread of its own that stops answering: once made, its thread sleeps without
// looking at its queue until told to go on, or for three seconds at most, so that a send that
// waits for it comes back late rather than never.
class HungWindow {
 public:
  HungWindow() {
    // The thread starts in the body, when the flags declared after thread_ are ready for it. It
    // makes the window itself, since a window's messages go to the thread that created it.
    thread_ = std::thread([this] {
      hwnd_ = MakeWindow("hung");
      made_ = true;
      for (int i = 0; i < 300 && !go_on_; ++i) ::Sleep(10);
      resumed_ = true;
      MSG msg;
      while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
      ::DestroyWindow(hwnd_);
    });
    while (!made_) ::Sleep(1);
  }
  ~HungWindow() {
    // Told to go on before the join, which would otherwise last for the rest of the three seconds.
    // The join is needed because destroying a running std::thread ends the program.
    go_on_ = true;
    thread_.join();
  }
  Hwnd hwnd() const { return win32::FromHwnd(hwnd_); }
  bool resumed() const { return resumed_; }

 private:
  std::thread thread_;
  // Not atomic: it is written before made_ is set, and the constructor returns only after seeing
  // made_.
  HWND hwnd_ = nullptr;
  std::atomic<bool> made_{false};
  std::atomic<bool> go_on_{false};
  std::atomic<bool> resumed_{false};
};

TEST(Win32DesktopTest, AMessageToAHungWindowTimesOutAsUnanswered) {
  Win32Desktop desktop;
  EXPECT_EQ(desktop.send_timeout(), Win32Desktop::kDefaultSendTimeout);
  // Two sends of 0.2 seconds take about 0.4 in all, well within the three seconds the window
  // sleeps, so resumed() stays false unless a send really waited.
  desktop.set_send_timeout(0.2);
  ScopedDesktop installed(&desktop);
  HungWindow hung;
  TraceCapture trace;
  EXPECT_EQ(SendMessageA(hung.hwnd(), WM_GETTEXTLENGTH, 0, 0), 0);
  // Filled beforehand, so that a buffer emptied by the failed send can be told from one left
  // untouched.
  char buffer[16] = "old";
  EXPECT_EQ(SendMessageA(hung.hwnd(), WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)),
            0);
  EXPECT_STREQ(buffer, "");
  EXPECT_FALSE(hung.resumed()) << "the sends did not wait for the window";
  const std::vector<TraceRecord> timed_out = trace.Of("SendMessageTimeoutA");
  ASSERT_EQ(timed_out.size(), 2u);
  EXPECT_EQ(timed_out[0].result, "0 timed out after 200 ms, counted as unanswered");
  EXPECT_EQ(trace.Of("SendMessageA").size(), 2u);
}

TEST(Win32DesktopTest, AWindowThatAnswersIsAnsweredAndAGoneOneIsNot) {
  Win32Desktop desktop;
  ScopedDesktop installed(&desktop);
  HWND window = MakeWindow("caf\xE9");
  const Hwnd hwnd = win32::FromHwnd(window);
  TraceCapture trace;
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0);
  // The é is one byte in the window's text and two in UTF-8, so four bytes become five.
  EXPECT_GE(n, 5);  // a bound on "café" in UTF-8
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  text.resize(static_cast<std::size_t>(
      SendMessageA(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
  EXPECT_EQ(text, "caf\u00E9");
  EXPECT_TRUE(trace.Of("SendMessageTimeoutA").empty());
  ::DestroyWindow(window);
  EXPECT_EQ(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
  const std::vector<TraceRecord> failed = trace.Of("SendMessageTimeoutA");
  ASSERT_EQ(failed.size(), 1u);
  // rfind from position 0 tests the prefix only, which leaves the error number open.
  EXPECT_EQ(failed[0].result.rfind("0 unanswered, error ", 0), 0u) << failed[0].result;
}

TEST(Win32MessageQueueTest, KeepsWmQuitForTheFrontEnd) {
  EventPump pump;
  ScopedPump scoped(&pump);
  std::vector<int> quits;
  Win32MessageQueue queue([&](int exit_code) { quits.push_back(exit_code); });
  // The window procedure below is a plain function pointer and can capture nothing, so it reaches
  // this counter through the window's user data.
  int posted = 0;
  HWND window = MakeWindow("");
  ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&posted));
  ::SetWindowLongPtrA(window, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) {
                        if (m == WM_USER) {
                          ++*reinterpret_cast<int*>(::GetWindowLongPtrA(h, GWLP_USERDATA));
                          return LRESULT{0};
                        }
                        return ::DefWindowProcA(h, m, w, l);
                      }));
  ::PostMessageA(window, WM_USER, 0, 0);
  ::PostQuitMessage(3);
  DoEvents();
  EXPECT_EQ(posted, 1) << "what was queued before it ran";
  EXPECT_TRUE(queue.quit_received());
  EXPECT_EQ(queue.exit_code(), 3);
  EXPECT_EQ(quits, std::vector<int>{3});
  MSG msg;
  // The filter looks for WM_QUIT alone and leaves it in place, so a true result would mean the
  // pass had not taken it.
  EXPECT_FALSE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
      << "taken off the queue, not left to a loop that would end on it";
  ::PostMessageA(window, WM_USER, 0, 0);
  DoEvents();
  EXPECT_EQ(posted, 2) << "messages after it still run";
  EXPECT_EQ(quits.size(), 1u);
  ::DestroyWindow(window);
}

TEST(Win32MessageQueueTest, ABlockEndsAtOnceOnInputThatOnePassLeftQueued) {
  EventPump pump;
  ScopedPump scoped(&pump);
  Win32MessageQueue queue;
  HWND window = MakeWindow("");
  for (int i = 0; i < 300; ++i) ::PostMessageA(window, WM_USER, 0, 0);  // more than one pass
  EXPECT_TRUE(queue.RunPending());
  // 300 messages less a pass of 256 leave 44, which are no longer new input when the block begins.
  ASSERT_TRUE(queue.HasPending());
  // Should the block wait for new input only, the watchdog's wake would end it.
  std::atomic<bool> woken{false};
  std::atomic<bool> done{false};
  // Wakes the queue after about three seconds if the block has not ended, so a failure shows as
  // woken instead of a wait of 60 seconds. It is joined before woken is read and before the queue
  // goes away.
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && !done; ++i) ::Sleep(10);
    if (!done) {
      woken = true;
      queue.WakeUp();
    }
  });
  queue.BlockFor(60);
  done = true;
  watchdog.join();
  EXPECT_FALSE(woken);
  EXPECT_TRUE(queue.RunPending());
  EXPECT_FALSE(queue.HasPending());
  ::DestroyWindow(window);
}

}  // namespace
}  // namespace idle
