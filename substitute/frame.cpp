#include "substitute/frame.h"

#include "platform/ascii.h"

namespace idle {
namespace {

// The icons of the toolbar and of the signed-on window, in their order, by what they do.
constexpr const char* kToolbarIcons[] = {"Read mail", "Write mail", "Chat",
                                         "People",    "Favourites", "Sign off"};
constexpr const char* kWelcomeIcons[] = {"New mail", "News", "Find a chat"};

}  // namespace

ClientFrame::ClientFrame(ClientCore& core) : core_(core) {
  Keep(frame_, core_.Make("AOL Frame25", "America Online", 0));
  core_.host().SetWindowPos(frame_, HWND_TOP, 0, 0, 800, 600, SWP_NOZORDER);
  const Hwnd bar = core_.Make("AOL Toolbar", "", frame_);
  const Hwnd tools = core_.Make("_AOL_Toolbar", "", bar);
  for (const char* tooltip : kToolbarIcons) toolbar_icons_.push_back(core_.AddIcon(tools, tooltip));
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

void ClientFrame::Keep(Hwnd& slot, Hwnd window) {
  slot = window;
  core_.WhenDestroyed(window, [&slot] { slot = 0; });
}

void ClientFrame::AddKeyword(std::string prefix, KeywordAction open) {
  keywords_.emplace_back(std::move(prefix), std::move(open));
}

void ClientFrame::SetToolbarAction(int n, std::function<void()> action) {
  if (n >= 1 && n <= static_cast<int>(toolbar_icons_.size())) {
    core_.SetIconAction(toolbar_icons_[n - 1], std::move(action));
  }
}

LRESULT ClientFrame::KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CHAR && wparam == 13) {
    const std::string typed = core_.host().Text(hwnd);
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
    core_.After(kKeywordDelay, [open = open, rest] { open(rest); });
    return;
  }
  // Other keywords lead to areas the client does not have.
}

}  // namespace idle
