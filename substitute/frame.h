#pragma once
// The client's frame "AOL Frame25": its toolbar with the icons and the keyword box, the MDI
// area where the client's own windows open, and the signed-on window in it. Enter in the
// keyword box records what stood there and, a moment later, opens what the keyword leads to;
// the families add the keywords they answer.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host.h"
#include "substitute/client_core.h"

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
  // The toolbar's `n`-th icon (from 1) runs `action` when pressed.
  void SetToolbarAction(int n, std::function<void()> action);

  // The windows; 0 once destroyed (or, for the signed-on window, when it never opened).
  Hwnd frame() const { return frame_; }
  Hwnd mdi_client() const { return mdi_; }
  Hwnd keyword_box() const { return keyword_box_; }
  Hwnd welcome_window() const { return welcome_; }

 private:
  // Keeps `window` in `slot` until it is destroyed.
  void Keep(Hwnd& slot, Hwnd window);
  LRESULT KeywordHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  void OpenKeyword(const std::string& keyword);

  ClientCore& core_;
  Hwnd frame_ = 0;
  Hwnd keyword_box_ = 0;
  Hwnd mdi_ = 0;
  Hwnd welcome_ = 0;
  std::vector<Hwnd> toolbar_icons_;
  std::vector<std::pair<std::string, KeywordAction>> keywords_;
};

}  // namespace idle
