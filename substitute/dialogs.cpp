#include "idle/substitute/dialogs.h"

#include <optional>
#include <utility>

namespace idle {

namespace {

// The ids of the buttons the client's own dialogs have; another caption takes the next free id
// from kOtherButtonId on.
constexpr std::pair<const char*, int> kButtonIds[] = {
    {"OK", 1}, {"Cancel", 2}, {"&Yes", 6}, {"&No", 7}};
constexpr int kOtherButtonId = 100;

int ButtonId(const std::string& caption, int other) {
  for (const auto& [known, id] : kButtonIds) {
    if (caption == known) return id;
  }
  return other;
}

}  // namespace

Hwnd Dialogs::Open(const std::string& text, WindowHandler handler,
                   const std::vector<std::pair<std::string, int>>& buttons) {
  const Hwnd dialog = core_.Make("#32770", "", 0, std::move(handler));
  int x = 0;
  for (const auto& [caption, id] : buttons) {
    const Hwnd button = core_.Make("Button", caption, dialog, nullptr, "Button", id);
    // A button of the usual size, so that a click lands on it.
    core_.host().SetWindowPos(button, HWND_TOP, x, 0, 75, 23, SWP_NOZORDER);
    x += 81;
  }
  core_.Make("Static", "", dialog);  // the icon
  messages_[dialog] = core_.Make("Static", text, dialog);
  core_.WhenDestroyed(dialog, [this, dialog] { messages_.erase(dialog); });
  if (!core_.Caption(dialog, "America Online")) return 0;
  core_.records().Add(DialogRecord{text, core_.Now()});
  return dialog;
}

void Dialogs::Dismiss(Hwnd dialog, const char* how) {
  auto it = messages_.find(dialog);
  const std::string text = it == messages_.end() ? std::string() : core_.host().Text(it->second);
  core_.DestroyUnrecorded(dialog);  // the one record of its closing is the dismissal's
  core_.records().Add(DialogDismissedRecord{text, how, core_.Now()});
}

Hwnd Dialogs::Show(const DialogSetup& setup) {
  std::vector<std::pair<std::string, int>> buttons;
  int other = kOtherButtonId;
  for (const std::string& caption : setup.buttons) {
    const int id = ButtonId(caption, other);
    if (id == other) ++other;
    buttons.emplace_back(caption, id);
  }
  return Open(
      setup.text,
      [this](Hwnd h, UINT m, WPARAM w, LPARAM l) {
        // The button, pressed by a click or the space key, Enter, Escape and WM_CLOSE
        // close it.
        const char* how = m == WM_COMMAND                     ? "button"
                          : m == WM_KEYDOWN && w == VK_RETURN ? "Enter"
                          : m == WM_KEYDOWN && w == VK_ESCAPE ? "Escape"
                          : m == WM_CLOSE                     ? "close"
                                                              : nullptr;
        if (how == nullptr) return core_.Pass(h, m, w, l);
        Dismiss(h, how);
        return LRESULT{0};
      },
      buttons);
}

Hwnd Dialogs::Ask(const std::string& text, std::function<void(Answer)> answered) {
  const auto handler = [this, answered = std::move(answered)](Hwnd h, UINT m, WPARAM w, LPARAM l) {
    std::optional<Answer> answer;
    // The low 16 bits of a WM_COMMAND carry the button's id. Ask gives each button its Answer's
    // value as id, so the cast needs no table.
    if (m == WM_COMMAND) answer = static_cast<Answer>(w & 0xFFFF);  // the button's id
    if (m == WM_KEYDOWN && w == VK_RETURN) answer = Answer::kYes;
    if (m == WM_KEYDOWN && w == VK_ESCAPE) answer = Answer::kCancel;
    if (!answer) return core_.Pass(h, m, w, l);
    const auto heard = answered;  // the dialog, and this handler with it, goes first
    Dismiss(h, m == WM_COMMAND ? "button" : w == VK_RETURN ? "Enter" : "Escape");
    // Called after the dialog is gone, so the callback may open another dialog or destroy windows;
    // an empty callback is allowed.
    if (heard) heard(*answer);
    return LRESULT{0};
  };
  return Open(text, handler,
              {{"&Yes", static_cast<int>(Answer::kYes)},
               {"&No", static_cast<int>(Answer::kNo)},
               {"Cancel", static_cast<int>(Answer::kCancel)}});
}

// Gives false and records nothing when the dialog has closed, so a late answer can be dropped
// without a check by the caller.
bool Dialogs::ChangeText(Hwnd dialog, const std::string& text) {
  auto it = messages_.find(dialog);
  if (it == messages_.end()) return false;
  core_.host().SetText(it->second, text);
  core_.records().Add(DialogRecord{text, core_.Now()});
  return true;
}

}  // namespace idle
