#include "platform/sim/sim_controls.h"

namespace idle {

std::optional<LRESULT> SimEdit::Message(SimWindowTable& windows, SimWindow& window, UINT msg,
                                        WPARAM wparam, LPARAM lparam) {
  if (msg != WM_CHAR) return std::nullopt;
  if (wparam == 8) {
    if (!window.text.empty()) window.text.pop_back();
  } else if (wparam >= 32 && wparam <= 255) {
    window.text.push_back(static_cast<char>(wparam));
  } else {
    return 0;
  }
  windows.Changed();
  return 0;
}

}  // namespace idle
