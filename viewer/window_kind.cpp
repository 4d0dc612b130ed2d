/*
 * Sorts a client window into the kind of widget that stands for it, from its class name, its
 * children and its parent's kind. The tests run from place in the tree to class name, and the
 * first that holds decides.
 */
#include "idle/viewer/window_kind.h"

#include <QString>

namespace idle {
namespace {

// Matches a part of the name in either case, unlike the exact comparisons used for the MDI area,
// the frame and the popup menu.
bool Has(const std::string& class_name, const char* part) {
  return QString::fromStdString(class_name).contains(QLatin1String(part), Qt::CaseInsensitive);
}

}  // namespace

bool HasMdiArea(const SimWindowView& view) {
  for (const SimWindowView& child : view.children) {
    if (child.class_name == "MDIClient" || HasMdiArea(child)) return true;
  }
  return false;
}

WindowKind KindOf(const SimWindowView& view, std::optional<WindowKind> parent,
                  int index_among_class, bool mdi_shown) {
  const std::string& name = view.class_name;
  if (!parent.has_value()) {
    if (name == "#32768") return WindowKind::kPopupMenu;
    if (HasMdiArea(view) || name == "AOL Frame25") return WindowKind::kFrame;
    return mdi_shown ? WindowKind::kChild : WindowKind::kContainer;
  }
  if (name == "MDIClient") return WindowKind::kMdi;
  if (*parent == WindowKind::kMdi) return WindowKind::kChild;
  // Comes before the class names: a combo box with a child window counts as a container, not a
  // list.
  if (!view.children.empty()) return WindowKind::kContainer;
  if (Has(name, "listbox") || Has(name, "combo") || Has(name, "tree")) return WindowKind::kList;
  if (Has(name, "RICHCNTL")) return index_among_class == 0 ? WindowKind::kView : WindowKind::kInput;
  if (Has(name, "edit")) return WindowKind::kInput;
  if (Has(name, "checkbox")) return WindowKind::kCheck;
  if (Has(name, "icon") || Has(name, "button")) return WindowKind::kButton;
  if (Has(name, "static")) return WindowKind::kStatic;
  return WindowKind::kOther;
}

}  // namespace idle
