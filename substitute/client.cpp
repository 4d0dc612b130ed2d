#include "idle/substitute/client.h"

#include <utility>

namespace idle {

SubstituteClient::SubstituteClient(Host& host, ClientSettings settings)
    : core_(host, std::move(settings)) {}

// The families still live while the core closes: their windows hear WM_DESTROY.
SubstituteClient::~SubstituteClient() { core_.Close(); }

void SubstituteClient::SetKeywordText(const std::string& text) {
  if (frame_.keyword_box() != 0) core_.host().SetText(frame_.keyword_box(), text);
}

bool SubstituteClient::CloseWindowOf(const std::string& caption) {
  const Hwnd window = core_.OldestWindowOf(caption);
  return window != 0 && core_.host().DestroyWindow(window) != 0;
}

}  // namespace idle
