#include "idle/substitute/generic_windows.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "idle/platform/ascii.h"

namespace idle {
namespace {

// Big enough that a click at (0, 0) lands, as on the client's own controls.
constexpr WindowRect kPlace = {0, 0, 120, 24};

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (ascii::EqualsNoCase(name, n)) return true;
  }
  return false;
}

WPARAM CheckOf(WindowSetup::Check check) {
  switch (check) {
    case WindowSetup::Check::kChecked:
      return static_cast<WPARAM>(BST_CHECKED);
    case WindowSetup::Check::kIndeterminate:
      return static_cast<WPARAM>(BST_INDETERMINATE);
    default:
      return static_cast<WPARAM>(BST_UNCHECKED);
  }
}

}  // namespace

std::string BaseOf(const WindowSetup& setup) {
  if (!setup.base.empty()) return setup.base;
  const std::string_view name = setup.class_name;
  if (IsOneOf(name, {"_AOL_Listbox", "_AOL_Tree", "ListBox"})) return "ListBox";
  if (IsOneOf(name, {"Button", "_AOL_Checkbox"})) return "Button";
  if (IsOneOf(name, {"Edit", "_AOL_Edit"}) || (setup.text && *setup.text != setup.caption)) {
    return "Edit";
  }
  return "";
}

Hwnd GenericWindows::Open(const WindowSetup& setup, Hwnd parent, Hwnd area) {
  WindowSpec spec;
  spec.class_name = setup.class_name;
  spec.caption = setup.caption;
  spec.parent = parent;
  spec.base_class = BaseOf(setup);
  spec.style = setup.style;
  // A check box that shows a state checks itself when clicked, as the client's own do.
  if (spec.style == 0 && setup.check != WindowSetup::Check::kNone &&
      ascii::EqualsNoCase(spec.base_class, "Button")) {
    spec.style =
        setup.check == WindowSetup::Check::kIndeterminate ? BS_AUTO3STATE : BS_AUTOCHECKBOX;
  }
  spec.id = setup.id;
  spec.visible = !setup.hidden;
  spec.place = kPlace;
  const Hwnd window = core_.Make(std::move(spec));
  if (window == 0) return 0;
  Host& host = core_.host();
  if (parent == 0 || parent == area) host.BringToTop(window);
  if (setup.text && *setup.text != setup.caption) host.SetText(window, *setup.text);
  for (const std::string& item : setup.items) {
    host.SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  if (setup.check != WindowSetup::Check::kNone) {
    host.SendMessageA(window, BM_SETCHECK, CheckOf(setup.check), 0);
  }
  for (const WindowSetup& child : setup.children) Open(child, window, area);
  return window;
}

}  // namespace idle
