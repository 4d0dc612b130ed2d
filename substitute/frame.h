#pragma once
// The client's frame "AOL Frame25": its toolbar with the icons and the keyword box, the MDI
// area where the client's own windows open, and the signed-on window in it. Enter in the
// keyword box records what stood there and, a moment later, opens what the keyword leads to;
// the families add the keywords they answer, what the toolbar's icons do, and what the
// frame's commands (WM_COMMAND from its menus) do.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"

namespace idle {

class ClientFrame {
 public:
  // The delay between Enter in the keyword box and the window it opens.
  static constexpr double kKeywordDelay = 0.3;

  // Makes the frame and its children, and the signed-on window when the settings want it.
  explicit ClientFrame(ClientCore& core);
  ClientFrame(const ClientFrame&) = delete;
  ClientFrame& operator=(const ClientFrame&) = delete;

  // A keyword that begins with `prefix` (in any case) runs `open` with the rest of it, trimmed,
  // while signed on. The first added prefix that matches wins; other keywords open nothing.
  using KeywordAction = std::function<void(const std::string& rest)>;
  void AddKeyword(std::string prefix, KeywordAction open);
  // The toolbar's icons, counted from 1 in their order; `act` runs when icon `n` is clicked.
  // The client's own layout has kToolbarIcons of them.
  static constexpr int kToolbarIcons = 12;
  void SetToolbarAction(int n, std::function<void()> act);
  // The point on the screen just below icon `n`'s left edge, where its menu opens.
  POINT BelowToolbarIcon(int n) const;

  // Every WM_COMMAND that reaches the frame with no control's handle in its lParam (from a menu
  // or an accelerator) goes to `handle` with its wParam.
  void SetCommandHandler(std::function<void(WPARAM wparam)> handle);

  // The windows; 0 once destroyed (or, for the signed-on window, when it never opened).
  Hwnd frame() const { return frame_; }
  Hwnd mdi_client() const { return mdi_; }
  Hwnd keyword_box() const { return keyword_box_; }
  Hwnd welcome_window() const { return welcome_; }

 private:
  // Keeps `window` in `slot` until it is destroyed.
  void Keep(Hwnd& slot, Hwnd window);
  LRESULT FrameHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void OpenKeyword(const std::string& keyword);

  ClientCore& core_;
  Hwnd frame_ = 0;
  Hwnd keyword_box_ = 0;
  Hwnd mdi_ = 0;
  Hwnd welcome_ = 0;
  std::vector<std::pair<std::string, KeywordAction>> keywords_;
  std::vector<std::function<void()>> toolbar_actions_ =
      std::vector<std::function<void()>>(kToolbarIcons);
  std::function<void(WPARAM)> command_handler_;
};

}  // namespace idle
