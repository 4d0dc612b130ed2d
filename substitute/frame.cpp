#include "idle/substitute/frame.h"

#include "idle/platform/ascii.h"

namespace idle {
namespace {

// The icons of the toolbar and of the signed-on window, in their order, by what they do.
constexpr const char* kToolbarTips[ClientFrame::kToolbarIcons] = {
    "Read mail",  "Write mail", "Mail center", "Print",  "My files", "Settings",
    "Favourites", "Internet",   "Channels",    "People", "Quotes",   "Sign off"};
constexpr const char* kWelcomeIcons[] = {"New mail", "News", "Find a chat"};

// The frame's place on the screen and its layout, in pixels: the caption and the menu bar
// above its client area, then the toolbar with its row of icons, each wide enough for what it
// does to be written across it in two short lines.
constexpr int kFrameLeft = 0;
constexpr int kFrameTop = 0;
constexpr int kAboveClientArea = 42;
constexpr int kIconLeft = 4;
constexpr int kIconTop = 2;
constexpr int kIconStep = 64;
constexpr int kIconWidth = 60;
constexpr int kIconHeight = 32;

}  // namespace

ClientFrame::ClientFrame(ClientCore& core) : core_(core) {
  Keep(frame_,
       core_.Make("AOL Frame25", "America Online", 0,
                  [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return FrameHandler(h, m, w, l); }));
  core_.host().SetWindowPos(frame_, HWND_TOP, kFrameLeft, kFrameTop, 800, 600, SWP_NOZORDER);
  const Hwnd bar = core_.Make("AOL Toolbar", "", frame_);
  const Hwnd tools = core_.Make("_AOL_Toolbar", "", bar);
  // Another version's toolbar may have more icons, which do nothing, or fewer.
  for (int i = 0; i < core_.settings().layout.toolbar_icons; ++i) {
    const bool known = i < kToolbarIcons;
    const Hwnd icon = core_.AddIcon(tools, known ? kToolbarTips[i] : "", [this, i, known] {
      const std::function<void()> act = known ? toolbar_actions_[i] : nullptr;
      if (act) act();
    });
    core_.host().SetWindowPos(icon, HWND_TOP, kIconLeft + i * kIconStep, kIconTop, kIconWidth,
                              kIconHeight, SWP_NOZORDER);
  }
  const Hwnd combo = core_.Make("_AOL_Combobox", "", tools);
  const auto keyword_handler = [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    return KeywordHandler(h, m, w, l);
  };
  Keep(keyword_box_, core_.Make("Edit", "", combo, keyword_handler, "Edit"));
  Keep(mdi_, core_.Make("MDIClient", "", frame_));
  core_.RecordWindowsIn(mdi_);
  const ClientSettings& settings = core_.settings();
  if (settings.signed_on && settings.welcome_window) {
    Keep(welcome_, core_.Make("AOL Child", "Welcome, " + settings.screen_name + "!", mdi_));
    core_.Make("_AOL_Static", "You have mail.", welcome_);
    for (const char* tooltip : kWelcomeIcons) core_.AddIcon(welcome_, tooltip);
  }
}

// The callback holds a reference to the slot, so the slot must outlive the window. It must also
// take one window only, since the end of an earlier one would zero the handle of a later one.
void ClientFrame::Keep(Hwnd& slot, Hwnd window) {
  slot = window;
  core_.WhenDestroyed(window, [&slot] { slot = 0; });
}

void ClientFrame::AddKeyword(std::string prefix, KeywordAction open) {
  keywords_.emplace_back(std::move(prefix), std::move(open));
}

void ClientFrame::SetToolbarAction(int n, std::function<void()> act) {
  if (n >= 1 && n <= kToolbarIcons) toolbar_actions_[n - 1] = std::move(act);
}

POINT ClientFrame::BelowToolbarIcon(int n) const {
  return POINT{kFrameLeft + kIconLeft + (n - 1) * kIconStep,
               kFrameTop + kAboveClientArea + kIconTop + kIconHeight};
}

void ClientFrame::SetCommandHandler(std::function<void(WPARAM wparam)> handle) {
  command_handler_ = std::move(handle);
}

LRESULT ClientFrame::FrameHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A control's notification carries its handle in lparam and passes on below; a menu command has
  // 0 there and ends here even when no handler is set.
  if (msg == WM_COMMAND && lparam == 0) {
    const std::function<void(WPARAM)> handle = command_handler_;
    if (handle) handle(wparam);
    return 0;
  }
  return core_.Pass(hwnd, msg, wparam, lparam);
}

LRESULT ClientFrame::KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR && wparam == 13) {
    const std::string typed = core_.host().Text(hwnd);
    // Recorded untrimmed and before the lookup, so keywords that open nothing, or come while
    // signed off, are recorded too.
    core_.records().Add(KeywordRecord{typed, core_.Now()});
    OpenKeyword(TrimTyped(typed));
    return 0;
  }
  return core_.Pass(hwnd, msg, wparam, lparam);  // the edit box types the other characters
}

void ClientFrame::OpenKeyword(const std::string& keyword) {
  if (!core_.settings().signed_on) return;
  for (const auto& [prefix, open] : keywords_) {
    if (!ascii::StartsWithNoCase(keyword, prefix)) continue;
    const std::string rest = TrimTyped(std::string_view(keyword).substr(prefix.size()));
    // The action and the rest are copied into the callback, because it runs after this call and
    // its locals are gone.
    core_.OpenAfter(kKeywordDelay, [open = open, rest] { open(rest); });
    return;
  }
  // Other keywords lead to areas the client does not have.
}

}  // namespace idle
