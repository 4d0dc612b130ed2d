#pragma once
// A toolkit without a display, for tests and rehearsals: it keeps the window's state, answers
// every message box at once and records what was shown. The callbacks let a caller report a
// box or the end of the program as it happens.

#include <functional>
#include <string>
#include <vector>

#include "idle/panel/toolkit.h"

namespace idle {

class HeadlessToolkit : public PanelToolkit {
 public:
  struct MessageBoxShown {
    std::string text;
    std::string title;
  };

  void ShowPanel() override { shown_ = true; }
  void PlacePanel(Twips left, Twips top) override;
  void SetPanelOnTop(bool on_top) override { on_top_ = on_top; }
  // Without a mouse the move ends at once, the panel where it was.
  void MovePanelByMouse() override { ++moves_; }
  void ShowMessageBox(const std::string& text, const std::string& title) override;
  void UnloadPanel() override;

  void set_on_message_box(std::function<void(const MessageBoxShown&)> callback) {
    on_message_box_ = std::move(callback);
  }
  void set_on_unload(std::function<void()> callback) { on_unload_ = std::move(callback); }

  bool shown() const { return shown_; }
  bool on_top() const { return on_top_; }
  bool unloaded() const { return unloaded_; }
  int moves() const { return moves_; }
  int places() const { return places_; }
  Twips left() const { return left_; }
  Twips top() const { return top_; }
  const std::vector<MessageBoxShown>& message_boxes() const { return message_boxes_; }

 private:
  bool shown_ = false;
  bool on_top_ = false;
  bool unloaded_ = false;
  int moves_ = 0;
  int places_ = 0;
  Twips left_ = 0;
  Twips top_ = 0;
  std::vector<MessageBoxShown> message_boxes_;
  std::function<void(const MessageBoxShown&)> on_message_box_;
  std::function<void()> on_unload_;
};

}  // namespace idle
