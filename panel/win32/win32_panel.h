#pragma once
// The user32 front end of the panel: one borderless tool window (a popup without a task bar
// button) above every other window, placed and sized from the form's twips at the screen's dots
// per inch. The labels are child windows of the class "idle label" that draw their captions in
// their colours and fonts and take a Click when the left mouse button is released over one after
// it was pressed there; the text boxes are Edit controls, the hidden ones hidden; the lines and
// the rectangle are drawn in WM_PAINT, across the labels too. It owns the form and is its
// toolkit: message boxes are the system's (OK only, no icon, owned by the panel), the move by the
// mouse is the system's (WM_SYSCOMMAND SC_MOVE), and unloading destroys the window.
//
// The window is the form's own: Form2::hWnd is its handle, so that SetOnTop and DragForm reach
// it through the real platform. Its messages come through the thread's queue, so a Click runs
// from the program's event pump (Win32MessageQueue), and a Click during a wait runs inside it.
// Made on the thread that runs the pump.

#include <functional>
#include <memory>
#include <string>

#include "idle/panel/form2.h"
#include "idle/panel/toolkit.h"
#include "idle/panel/win32/pixel_layout.h"

namespace idle {

// The class of a label's window, as FindWindowExA sees it; the panel's own is kPanelWindowClass.
inline constexpr char kLabelWindowClass[] = "idle label";

class Win32Panel : public PanelToolkit {
 public:
  // Makes the window at the screen's dots per inch (not shown until Form2::Load).
  Win32Panel();
  // The same at `dpi`, whatever the screen's.
  explicit Win32Panel(Dpi dpi);
  ~Win32Panel() override;
  Win32Panel(const Win32Panel&) = delete;
  Win32Panel& operator=(const Win32Panel&) = delete;

  Form2& form() { return form_; }
  Dpi dpi() const { return dpi_; }

  // Called once when the panel is gone: unloaded by the form, or its window destroyed from
  // outside (a close request), which ends the program all the same.
  void set_on_unload(std::function<void()> callback) { on_unload_ = std::move(callback); }
  bool unloaded() const { return unloaded_; }

  // PanelToolkit.
  void ShowPanel() override;
  void PlacePanel(Twips left, Twips top) override;
  void SetPanelOnTop(bool on_top) override;
  void MovePanelByMouse() override;
  void ShowMessageBox(const std::string& text, const std::string& title) override;
  void UnloadPanel() override;

 private:
  struct Windows;  // the window, its controls and their drawing things

  // A Click on the label at `index` of Form2Labels(), from the message queue.
  void Clicked(std::size_t index);
  // The window is being destroyed: by UnloadPanel, from outside, or with the panel (then
  // unloaded_ is already set and nothing is told).
  void WindowGone();

  Form2 form_;
  Dpi dpi_;
  std::unique_ptr<Windows> windows_;
  std::function<void()> on_unload_;
  bool unloaded_ = false;
};

}  // namespace idle
