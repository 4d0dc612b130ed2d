#include "substitute/dialogs.h"

namespace idle {

Hwnd Dialogs::Show(const std::string& text) {
  const Hwnd dialog =
      core_.Make("#32770", "America Online", 0, [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        // The button, pressed by a click or the space key, Enter, Escape and WM_CLOSE close it.
        const char* how = m == WM_COMMAND                     ? "button"
                          : m == WM_KEYDOWN && w == VK_RETURN ? "Enter"
                          : m == WM_KEYDOWN && w == VK_ESCAPE ? "Escape"
                          : m == WM_CLOSE                     ? "close"
                                                              : nullptr;
        if (how != nullptr) {
          Dismiss(h, how);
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
  core_.records().Add(DialogRecord{text, core_.Now()});
  return dialog;
}

void Dialogs::Dismiss(Hwnd dialog, const char* how) {
  auto it = messages_.find(dialog);
  const std::string text = it == messages_.end() ? std::string() : core_.host().Text(it->second);
  core_.host().DestroyWindow(dialog);
  core_.records().Add(DialogDismissedRecord{text, how, core_.Now()});
}

bool Dialogs::ChangeText(Hwnd dialog, const std::string& text) {
  auto it = messages_.find(dialog);
  if (it == messages_.end()) return false;
  core_.host().SetText(it->second, text);
  core_.records().Add(DialogRecord{text, core_.Now()});
  return true;
}

}  // namespace idle
