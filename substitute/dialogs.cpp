#include "substitute/dialogs.h"

namespace idle {

Hwnd Dialogs::Show(const std::string& text) {
  const Hwnd dialog = core_.Make("#32770", "", 0, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    // The button, pressed by a click or the space key, and Enter or Escape close it.
    if (m == WM_COMMAND || (m == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE))) {
      core_.host().DestroyWindow(h);
      return LRESULT{0};
    }
    return core_.Pass(h, m, w, l);
  });
  const Hwnd ok = core_.Make("Button", "OK", dialog, nullptr, "Button", kOkId);
  // A button of the usual size, so that a click lands on it.
  core_.host().SetWindowPos(ok, HWND_TOP, 0, 0, 75, 23, SWP_NOMOVE | SWP_NOZORDER);
  core_.Make("Static", "", dialog);  // the icon
  messages_[dialog] = core_.Make("Static", text, dialog);
  core_.WhenDestroyed(dialog, [this, dialog] { messages_.erase(dialog); });
  core_.host().SetText(dialog, "America Online");  // captioned once whole
  core_.records().Add(DialogRecord{text, core_.Now()});
  return dialog;
}

bool Dialogs::ChangeText(Hwnd dialog, const std::string& text) {
  auto it = messages_.find(dialog);
  if (it == messages_.end()) return false;
  core_.host().SetText(it->second, text);
  core_.records().Add(DialogRecord{text, core_.Now()});
  return true;
}

}  // namespace idle
