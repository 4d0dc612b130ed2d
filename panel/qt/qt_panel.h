#pragma once
// The Qt 6 Widgets front end of the panel: one borderless window without a task bar button,
// placed and sized from twips at the screen's dots per inch, with the labels (a Click when the
// mouse button is released over one), the text boxes (the hidden ones hidden), the lines and
// the rectangle of Form2. It owns the form and is its toolkit: message boxes modal to the panel
// with an OK button only, the move by the mouse, the end of the program. While a box is open or
// the panel is moved the program's events run, so the client and other windows stay alive.
// Closing the window (the window manager's close) unloads the panel as "exit" does at its end.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "idle/panel/form2.h"
#include "idle/panel/toolkit.h"

class QLabel;
class QLineEdit;
class QWidget;

namespace idle {

class PanelWidget;

class QtPanel : public PanelToolkit {
 public:
  // Builds the window (not shown until Form2::Load). Needs a QApplication.
  QtPanel();
  ~QtPanel() override;
  QtPanel(const QtPanel&) = delete;
  QtPanel& operator=(const QtPanel&) = delete;

  Form2& form() { return form_; }
  // The panel's top-level window.
  QWidget* window() const;
  QLabel* label(std::string_view name) const;
  QLineEdit* text_box(std::string_view name) const;

  // Called once the panel is unloaded, after its window is gone. `handlers_waiting` is true
  // when a handler that started before the exit is still suspended in a wait under it (the
  // program should end now rather than let it run on).
  void set_on_unload(std::function<void(bool handlers_waiting)> callback) {
    on_unload_ = std::move(callback);
  }
  bool unloaded() const { return unloaded_; }
  // The number of Click handlers running now, nested.
  int handlers_running() const { return handlers_running_; }
  bool moving() const;

  // PanelToolkit.
  void ShowPanel() override;
  void PlacePanel(Twips left, Twips top) override;
  void SetPanelOnTop(bool on_top) override;
  void MovePanelByMouse() override;
  void ShowMessageBox(const std::string& text, const std::string& title) override;
  void UnloadPanel() override;

 private:
  friend class PanelWidget;
  void Clicked(const std::string& name);

  Form2 form_;
  std::unique_ptr<PanelWidget> widget_;
  std::function<void(bool)> on_unload_;
  bool unloaded_ = false;
  int handlers_running_ = 0;
};

}  // namespace idle
