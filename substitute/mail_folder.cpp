/*
 * Keeps a list of mails and, while a window shows them, a list box with the same lines in the same
 * order. The box's selection index is used directly as an index into entries_, so adding or
 * removing a mail must change both alike. Without a tree the entries still change, and Show fills
 * a new box from them. Work that waits holds a mail's id or a copy of it, since indices shift when
 * a mail goes.
 */
#include "idle/substitute/mail_folder.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace idle {

MailFolder::MailFolder(ClientCore& core, std::string name, OpenMail open)
    : core_(core), name_(std::move(name)), open_(std::move(open)) {}

std::vector<MailItem> MailFolder::items() const {
  std::vector<MailItem> items;
  for (const Entry& entry : entries_) items.push_back(entry.item);
  return items;
}

void MailFolder::Add(const MailItem& item) {
  entries_.push_back({next_id_++, item});
  if (tree_ != 0) {
    core_.host().SendMessageA(tree_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.line.c_str()));
  }
  if (changed_) changed_();
}

Hwnd MailFolder::Show(Hwnd parent) {
  if (tree_ != 0) return tree_;
  tree_ = core_.Make(
      "_AOL_Tree", "", parent,
      [this](Hwnd h, UINT m, WPARAM w, LPARAM l) { return TreeHandler(h, m, w, l); }, "ListBox");
  if (tree_ == 0) return 0;
  // Once the handle is cleared, Add and Remove stop sending to a dead window and the next Show
  // makes a new tree.
  core_.WhenDestroyed(tree_, [this] { tree_ = 0; });
  for (const Entry& entry : entries_) {
    core_.host().SendMessageA(tree_, LB_ADDSTRING, 0,
                              reinterpret_cast<LPARAM>(entry.item.line.c_str()));
  }
  return tree_;
}

void MailFolder::AddIcons(Hwnd window, int count, int read_icon, int remove_icon,
                          const MailService& service) {
  for (int i = 1; i <= count; ++i) {
    std::function<void()> action;
    std::string tooltip = "Keep as new";
    if (i == read_icon) {
      tooltip = "Read";
      // Going through the tree's own Enter handling gives the icon the same selection check and
      // delay.
      action = [this] { core_.host().SendMessageA(tree_, WM_KEYDOWN, VK_RETURN, 0); };
    } else if (i == remove_icon) {
      tooltip = "Delete";
      action = [this, &service] {
        if (service.answers() && !core_.faults().refuse_mail_removal) {
          RemoveSelected(service.removal_delay());
        }
      };
    }
    core_.AddIcon(window, tooltip, std::move(action));
  }
}

LRESULT MailFolder::TreeHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // The mail opens on Enter's key down; its key up does nothing more.
  if ((msg == WM_KEYDOWN && wparam == VK_RETURN) || msg == WM_LBUTTONDBLCLK) {
    if (const Entry* entry = Selected()) {
      // The callback and the mail are copied, so the mail still opens if it is removed during the
      // delay.
      core_.OpenAfter(kOpenDelay, [open = open_, item = entry->item] { open(item); });
    }
    if (msg == WM_KEYDOWN) return 0;
  }
  return core_.Pass(hwnd, msg, wparam, lparam);
}

const MailFolder::Entry* MailFolder::Selected() const {
  if (tree_ == 0) return nullptr;
  const LRESULT index = core_.host().SendMessageA(tree_, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected.
  if (index < 0 || index >= static_cast<LRESULT>(entries_.size())) return nullptr;
  return &entries_[static_cast<std::size_t>(index)];
}

void MailFolder::RemoveSelected(double delay) {
  const Entry* entry = Selected();
  if (entry == nullptr) return;
  // Two requests for one mail during the delay carry the same id, and the later one finds no
  // entry.
  const std::uint64_t id = entry->id;
  if (delay <= 0) {
    Remove(id);
  } else {
    core_.After(delay, [this, id] { Remove(id); });
  }
}

void MailFolder::Remove(std::uint64_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [id](const Entry& entry) { return entry.id == id; });
  if (it == entries_.end()) return;
  const auto index = static_cast<WPARAM>(it - entries_.begin());
  // Copied before the erase destroys the entry, because the record below needs it.
  const std::string line = it->item.line;
  entries_.erase(it);
  if (tree_ != 0) core_.host().SendMessageA(tree_, LB_DELETESTRING, index, 0);
  core_.records().Add(RemovedMailRecord{name_, line, core_.Now()});
  if (changed_) changed_();
  core_.Count(Happening::kRemoval);
}

}  // namespace idle
