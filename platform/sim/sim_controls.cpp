/*
 * Turns the name of a base class into a new control object with state of its own. Of the four
 * kinds, the combo box alone is made without the style.
 */
#include "idle/platform/sim/sim_controls.h"

#include "idle/platform/ascii.h"

namespace idle {

std::shared_ptr<SimControl> MakeControl(std::string_view base_class, DWORD style) {
  if (ascii::EqualsNoCase(base_class, "ListBox")) return std::make_shared<SimListBox>(style);
  if (ascii::EqualsNoCase(base_class, "ComboBox")) return std::make_shared<SimComboBox>();
  if (ascii::EqualsNoCase(base_class, "Button")) return std::make_shared<SimButton>(style);
  if (ascii::EqualsNoCase(base_class, "Edit")) return std::make_shared<SimEdit>(style);
  return nullptr;
}

}  // namespace idle
