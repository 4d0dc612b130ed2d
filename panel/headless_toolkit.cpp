#include "idle/panel/headless_toolkit.h"

namespace idle {

void HeadlessToolkit::PlacePanel(Twips left, Twips top) {
  left_ = left;
  top_ = top;
  ++places_;
}

void HeadlessToolkit::ShowMessageBox(const std::string& text, const std::string& title) {
  message_boxes_.push_back({text, title});
  // The reference passed holds only until another box is recorded.
  if (on_message_box_) on_message_box_(message_boxes_.back());
}

void HeadlessToolkit::UnloadPanel() {
  unloaded_ = true;
  shown_ = false;
  if (on_unload_) on_unload_();
}

}  // namespace idle
