#pragma once
// One mail list of the client: its mail, and while its window is open the "_AOL_Tree" that
// shows them, a list box whose items are the mails' lines. Enter on the tree (or a double click)
// opens the selected mail a moment later; the client removes the selected mail when asked to,
// at once or when the service answers. Each removal is recorded under the list's name.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "idle/platform/host.h"
#include "idle/substitute/client_core.h"
#include "idle/substitute/mail_service.h"

namespace idle {

class MailFolder {
 public:
  // The delay between Enter on the list and the mail's window.
  static constexpr double kOpenDelay = 0.3;

  using OpenMail = std::function<void(const MailItem&)>;
  MailFolder(ClientCore& core, std::string name, OpenMail open);
  MailFolder(const MailFolder&) = delete;
  MailFolder& operator=(const MailFolder&) = delete;

  const std::string& name() const { return name_; }
  // The mails, in the list's order.
  std::vector<MailItem> items() const;
  // Appends a mail at the end of the list.
  void Add(const MailItem& item);

  // Makes the tree in `parent`, showing the mails; it is forgotten when destroyed.
  Hwnd Show(Hwnd parent);
  Hwnd tree() const { return tree_; }

  // Adds `count` icons to `window`, the one that holds the tree: the `read_icon`-th ("Read")
  // opens the selected mail, the `remove_icon`-th ("Delete") removes it when the service answers,
  // after its delay.
  void AddIcons(Hwnd window, int count, int read_icon, int remove_icon, const MailService& service);

  // Removes the mail selected in the tree, now (`delay` 0) or `delay` seconds from now; a mail
  // already gone by then stays gone. Nothing without a selection.
  void RemoveSelected(double delay);
  // `changed` runs after each mail added or removed.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  struct Entry {
    std::uint64_t id;
    MailItem item;
  };

  LRESULT TreeHandler(Hwnd hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // The entry selected in the tree, or null.
  const Entry* Selected() const;
  void Remove(std::uint64_t id);

  ClientCore& core_;
  const std::string name_;
  OpenMail open_;
  std::vector<Entry> entries_;
  std::uint64_t next_id_ = 1;
  Hwnd tree_ = 0;
  std::function<void()> changed_;
};

}  // namespace idle
