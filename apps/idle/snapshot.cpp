// The snapshot reads the client's window tree once, takes each window of the MDI area and each
// top-level window for what its form says it is, and builds the scenario of them in z-order.
// Whether a family's words say all of a window is not guessed: the scenario is started on a
// simulated desktop of its own and its tree compared with the client's, window by window; a
// window that comes back otherwise is written as a window of no family instead, and the
// comparison runs again, until the trees agree or nothing more can be changed.

#include "idle/apps/idle/snapshot.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "idle/aol/rooms/room_people.h"
#include "idle/apps/idle/client_session.h"
#include "idle/apps/operations/quoted.h"
#include "idle/platform/api.h"
#include "idle/platform/codepage.h"
#include "idle/substitute/compose.h"
#include "idle/substitute/mail_errors.h"
#include "idle/substitute/profiles.h"
#include "idle/substitute/saved_mail.h"

namespace idle {
namespace {

// The client keeps a person's name in 16 bytes of its code page, and the reader gives no more.
constexpr std::size_t kNameBytes = 16;
// The access the memory is read with, as the library's reader asks for it.
constexpr DWORD kReadAccess = STANDARD_RIGHTS_REQUIRED | PROCESS_VM_READ;

constexpr std::string_view kWelcome = "Welcome, ";
constexpr std::string_view kMailboxEnd = "'s Online Mailbox";
constexpr std::string_view kImFrom = ">Instant Message From: ";
constexpr std::string_view kForward = "Fwd: ";
constexpr std::string_view kProfileLabel = "Member Profile: ";

std::string Ansi(std::string_view utf8) { return Utf8ToAnsi(utf8); }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ---- the shape of a tree ----

std::string Whole(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
      case '\\':
        out += '\\';
        out += c;
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

const char* CheckName(LRESULT check) {
  return check == BST_CHECKED         ? "checked"
         : check == BST_UNCHECKED     ? "unchecked"
         : check == BST_INDETERMINATE ? "indeterminate"
                                      : "check?";
}

// The window's line and its items' (indented by `depth`), then its children's when `children`.
void AppendShape(const WindowNode& node, int depth, bool children, std::string& out) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out += indent + Whole(node.class_name) + " " + Whole(node.caption);
  if (!node.visible) out += " hidden";
  if (node.text) out += " text " + Whole(*node.text);
  if (node.check) out += std::string(" ") + CheckName(*node.check);
  if (node.items) out += " items " + std::to_string(node.items->size());
  out += '\n';
  if (node.items) {
    for (const std::string& item : *node.items) out += indent + "    " + Whole(item) + '\n';
  }
  if (!children) return;
  for (const WindowNode& child : node.children) AppendShape(child, depth + 1, true, out);
}

std::string ShapeOf(const WindowNode& node) {
  std::string out;
  AppendShape(node, 0, true, out);
  return out;
}

// The frame without the windows of its MDI area, which are compared one by one.
std::string FrameShape(const WindowNode& frame) {
  std::string out;
  AppendShape(frame, 0, false, out);
  for (const WindowNode& child : frame.children) {
    if (child.class_name == "MDIClient") {
      AppendShape(child, 1, false, out);
    } else {
      AppendShape(child, 1, true, out);
    }
  }
  return out;
}

// The first line where two shapes differ, for a message: what the scenario's client shows and
// what the client shows.
std::string FirstDifference(const std::string& written, const std::string& seen) {
  std::size_t a = 0, b = 0;
  while (a < written.size() || b < seen.size()) {
    const std::size_t a_end = std::min(written.find('\n', a), written.size());
    const std::size_t b_end = std::min(seen.find('\n', b), seen.size());
    const std::string_view line_a = std::string_view(written).substr(a, a_end - a);
    const std::string_view line_b = std::string_view(seen).substr(b, b_end - b);
    if (line_a != line_b) {
      return "written, it shows " + (line_a.empty() ? "nothing" : Quoted(line_a)) +
             " where the client shows " + (line_b.empty() ? "nothing" : Quoted(line_b));
    }
    a = a_end + 1;
    b = b_end + 1;
  }
  return "written, it comes back otherwise";
}

// ---- the windows of the tree ----

const WindowNode* ChildOf(const WindowNode& node, std::string_view class_name, int n = 1) {
  for (const WindowNode& child : node.children) {
    if (child.class_name == class_name && --n == 0) return &child;
  }
  return nullptr;
}

int CountOf(const WindowNode& node, std::string_view class_name) {
  return static_cast<int>(
      std::count_if(node.children.begin(), node.children.end(),
                    [&](const WindowNode& c) { return c.class_name == class_name; }));
}

std::string TextOf(const WindowNode* node) {
  return node != nullptr && node->text ? Ansi(*node->text) : std::string();
}

std::vector<std::string> ItemsOf(const WindowNode* node) {
  std::vector<std::string> items;
  if (node != nullptr && node->items) {
    for (const std::string& item : *node->items) items.push_back(Ansi(item));
  }
  return items;
}

std::vector<MailItem> MailOfItems(const WindowNode* tree) {
  std::vector<MailItem> mail;
  for (std::string& line : ItemsOf(tree)) mail.push_back({std::move(line)});
  return mail;
}

bool IsChild(const WindowNode& node) { return node.class_name == "AOL Child"; }

// A room's view: one "NAME:<Tab>text" a line, lines parted by CR LF. None when it is not so.
std::optional<std::vector<RoomLine>> LinesOf(const std::string& view) {
  std::vector<RoomLine> lines;
  if (view.empty()) return lines;
  for (std::size_t at = 0; at <= view.size();) {
    const std::size_t end = std::min(view.find("\r\n", at), view.size());
    const std::string line = view.substr(at, end - at);
    const std::size_t colon = line.find(":\t");
    if (colon == std::string::npos) return std::nullopt;
    lines.push_back({line.substr(0, colon), line.substr(colon + 2)});
    at = end + 2;
  }
  return lines;
}

// A conversation: one "NAME:<Tab><blank>message<CR>" a message, the sender's without a name.
std::optional<std::vector<ImMessage>> MessagesOf(const std::string& text,
                                                 const std::string& sender) {
  std::vector<ImMessage> messages;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\r', at);
    if (end == std::string::npos) return std::nullopt;
    const std::string message = text.substr(at, end - at);
    const std::size_t colon = message.find(":\t ");
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    const std::string from = message.substr(0, colon);
    messages.push_back({from == sender ? "" : from, message.substr(colon + 3)});
    at = end + 1;
  }
  return messages;
}

// What a window of the MDI area or a top-level window is taken for.
enum class Kind {
  kFrame,
  kWelcome,
  kRoom,
  kMailbox,
  kSavedMail,
  kIm,
  kOpenMail,
  kWriteMail,
  kSendNow,
  kErrorReport,
  kProfile,
  kDialog,
  kGeneric,
};

struct Entry {
  const WindowNode* node;
  bool top;  // a top-level window, else one of the MDI area
  Kind kind;
  // The children its family makes; those after them are written as windows of no family in it.
  std::size_t own_children = static_cast<std::size_t>(-1);
};

// The window of no family that `node` is; `shown` whether its parent is shown.
WindowSetup GenericOf(const WindowNode& node, bool shown) {
  WindowSetup window;
  window.class_name = Ansi(node.class_name);
  window.caption = Ansi(node.caption);
  if (node.text && *node.text != node.caption) window.text = Ansi(*node.text);
  window.items = ItemsOf(&node);
  if (node.check) {
    window.check = *node.check == BST_CHECKED         ? WindowSetup::Check::kChecked
                   : *node.check == BST_INDETERMINATE ? WindowSetup::Check::kIndeterminate
                                                      : WindowSetup::Check::kUnchecked;
  }
  window.hidden = shown && !node.visible;  // under a hidden parent, it shows as that one does
  for (const WindowNode& child : node.children) {
    window.children.push_back(GenericOf(child, node.visible));
  }
  return window;
}

// What the tree says: the client's windows and what reading them gives.
class Reader {
 public:
  explicit Reader(std::vector<WindowNode> tree) : tree_(std::move(tree)) {
    for (const WindowNode& top : tree_) {
      if (frame_ == nullptr && top.class_name == "AOL Frame25") frame_ = &top;
    }
    if (frame_ != nullptr) mdi_ = ChildOf(*frame_, "MDIClient");
    own_ = ScreenName();
  }

  const WindowNode* frame() const { return frame_; }

  // Every window, its kind as its form says: the MDI area's in z-order, then the top-level ones.
  std::vector<Entry> Entries() const {
    std::vector<Entry> entries;
    bool welcome = false, mailbox = false, saved = false;
    std::set<std::string> senders;
    if (mdi_ != nullptr) {
      for (const WindowNode& node : mdi_->children) {
        Kind kind = KindOf(node);
        // One of each kind the client keeps one of.
        bool& once = kind == Kind::kWelcome ? welcome : kind == Kind::kMailbox ? mailbox : saved;
        if (kind == Kind::kWelcome || kind == Kind::kMailbox || kind == Kind::kSavedMail) {
          if (once) kind = Kind::kGeneric;
          once = true;
        }
        if (kind == Kind::kIm && !senders.insert(ScreenNameKey(Ansi(ImSender(node)))).second) {
          kind = Kind::kGeneric;
        }
        entries.push_back({&node, false, kind});
      }
    }
    for (const WindowNode& node : tree_) {
      const Kind kind = &node == frame_  ? Kind::kFrame
                        : IsDialog(node) ? Kind::kDialog
                                         : Kind::kGeneric;
      entries.push_back({&node, true, kind});
    }
    return entries;
  }

  // The scenario of the entries, with the name each has in it.
  Scenario Build(const std::vector<Entry>& entries) const {
    Scenario s;
    s.screen_name = own_.value_or(s.screen_name);
    s.welcome_window = false;
    s.signed_on = false;
    if (frame_ != nullptr) {
      const WindowNode* bar = ChildOf(*frame_, "AOL Toolbar");
      const WindowNode* tools = bar == nullptr ? nullptr : ChildOf(*bar, "_AOL_Toolbar");
      if (tools != nullptr) {
        s.layout.toolbar_icons = CountOf(*tools, "_AOL_Icon");
        const WindowNode* combo = ChildOf(*tools, "_AOL_Combobox");
        s.keyword_text = TextOf(combo == nullptr ? nullptr : ChildOf(*combo, "Edit"));
      }
      // What stands in the frame below its own windows.
      bool own = true;
      for (const WindowNode& child : frame_->children) {
        if (!own) {
          s.windows.push_back(GenericOf(child, frame_->visible));
          s.windows.back().parent = "frame";
        }
        if (child.class_name == "MDIClient") own = false;
      }
    }
    std::vector<std::string> names;
    std::set<std::string> members;
    for (const Entry& entry : entries) {
      const WindowNode& node = *entry.node;
      std::string name;
      switch (entry.kind) {
        case Kind::kFrame:
          name = "frame";
          break;
        case Kind::kWelcome:
          s.welcome_window = s.signed_on = true;
          name = "welcome";
          break;
        case Kind::kRoom: {
          name = "rooms[" + std::to_string(s.rooms.size()) + "]";
          s.rooms.push_back(RoomOf(node));
          for (const std::string& person : s.rooms.back().people) {
            if (members.insert(person).second) s.members.push_back({person});
          }
          s.signed_on = true;
          break;
        }
        case Kind::kMailbox: {
          const WindowNode* tabs = ChildOf(node, "_AOL_TabControl");
          std::vector<MailItem>* pages[] = {&s.mail.new_mail, &s.mail.old_mail, &s.mail.sent_mail};
          s.layout.mailbox_pages = CountOf(*tabs, "_AOL_TabPage");
          for (int n = 0; n < s.layout.mailbox_pages && n < 3; ++n) {
            const WindowNode* page = ChildOf(*tabs, "_AOL_TabPage", n + 1);
            *pages[n] = MailOfItems(ChildOf(*page, "_AOL_Tree"));
          }
          s.layout.mailbox_icons = CountOf(node, "_AOL_Icon");
          s.mail.mailbox_open = s.signed_on = true;
          name = "mailbox";
          break;
        }
        case Kind::kSavedMail:
          s.mail.saved_mail = MailOfItems(ChildOf(node, "_AOL_Tree"));
          s.layout.saved_mail_count = node.caption != SavedMail::kCaption;
          s.mail.saved_mail_open = true;
          name = "saved_mail";
          break;
        case Kind::kIm: {
          name = "ims[" + std::to_string(s.ims.size()) + "]";
          const std::string sender = Ansi(ImSender(node));
          s.ims.push_back({sender, *MessagesOf(TextOf(ChildOf(node, "RICHCNTL")), sender),
                           TextOf(ChildOf(node, "RICHCNTL", 2))});
          s.layout.im_icons = CountOf(node, "_AOL_Icon");
          s.signed_on = true;
          break;
        }
        case Kind::kOpenMail:
          name = "open_mail[" + std::to_string(s.mail.open_mail.size()) + "]";
          s.mail.open_mail.push_back(*OpenMailOf(node));
          break;
        case Kind::kWriteMail:
        case Kind::kSendNow: {
          const bool send_now = entry.kind == Kind::kSendNow;
          std::vector<ComposeSetup>& list = send_now ? s.mail.send_now : s.mail.write_mail;
          name = std::string(send_now ? "send_now[" : "write_mail[") + std::to_string(list.size()) +
                 "]";
          list.push_back(ComposeOf(node, send_now));
          break;
        }
        case Kind::kErrorReport:
          name = "error_reports[" + std::to_string(s.mail.error_reports.size()) + "]";
          s.mail.error_reports.push_back(TextOf(ChildOf(node, "_AOL_View")));
          break;
        case Kind::kProfile:
          name = "profile_windows[" + std::to_string(s.profile_windows.size()) + "]";
          s.profile_windows.push_back(
              {Ansi(ChildOf(node, "_AOL_Static")->caption.substr(kProfileLabel.size())),
               TextOf(ChildOf(node, "_AOL_View"))});
          break;
        case Kind::kDialog:
          name = "dialogs[" + std::to_string(s.dialogs.size()) + "]";
          s.dialogs.push_back(DialogOf(node));
          break;
        case Kind::kGeneric:
          name = "windows[" + std::to_string(s.windows.size()) + "]";
          s.windows.push_back(GenericOf(node, true));
          if (entry.top) s.windows.back().parent = "top";
          break;
      }
      for (std::size_t i = entry.own_children; i < node.children.size(); ++i) {
        s.windows.push_back(GenericOf(node.children[i], node.visible));
        s.windows.back().parent = name;
      }
      names.push_back(name);
    }
    if (names != StartWindowNames(s)) s.z_order = names;
    return s;
  }

  // The screen name the user's own windows show: the signed-on window's, the mailbox's, or the
  // last entry of the topmost room's list (the client puts the user last); none without them.
  std::optional<std::string> ScreenName() const {
    if (mdi_ == nullptr) return std::nullopt;
    for (const WindowNode& node : mdi_->children) {
      if (KindOf(node) == Kind::kWelcome) {
        return Ansi(
            node.caption.substr(kWelcome.size(), node.caption.size() - kWelcome.size() - 1));
      }
    }
    for (const WindowNode& node : mdi_->children) {
      if (KindOf(node) == Kind::kMailbox) {
        return Ansi(node.caption.substr(0, node.caption.size() - kMailboxEnd.size()));
      }
    }
    for (const WindowNode& node : mdi_->children) {
      if (IsRoom(node)) {
        const std::vector<std::string> people = ItemsOf(ChildOf(node, "_AOL_Listbox"));
        if (!people.empty()) return people.back();
      }
    }
    return std::nullopt;
  }

 private:
  static bool IsRoom(const WindowNode& node) {
    if (!IsChild(node) || node.children.size() < 3) return false;
    const WindowNode& view = node.children[0];
    return view.class_name == "RICHCNTL" && node.children[1].class_name == "RICHCNTL" &&
           node.children[2].class_name == "_AOL_Listbox" && view.text && LinesOf(Ansi(*view.text));
  }

  static std::string ImSender(const WindowNode& node) {
    return node.caption.substr(kImFrom.size());
  }

  static bool IsDialog(const WindowNode& node) {
    if (node.class_name != "#32770" || node.caption != "America Online" ||
        node.children.size() < 2) {
      return false;
    }
    const WindowNode& text = node.children.back();
    return text.class_name == "Static" && text.text;
  }

  static DialogSetup DialogOf(const WindowNode& node) {
    DialogSetup dialog{TextOf(&node.children.back()), {}};
    for (const WindowNode& child : node.children) {
      if (child.class_name != "Button") break;
      dialog.buttons.push_back(Ansi(child.caption));
    }
    return dialog;
  }

  // "From: SENDER\r\nSubject: SUBJECT\r\n\r\nTEXT" under its subject's caption.
  static std::optional<MailItem> OpenMailOf(const WindowNode& node) {
    if (!IsChild(node) || CountOf(node, "RICHCNTL") != 1 ||
        node.children[0].class_name != "RICHCNTL") {
      return std::nullopt;
    }
    const std::string text = TextOf(&node.children[0]);
    const std::string subject = Ansi(node.caption);
    const std::size_t from_end = text.find("\r\n");
    if (!StartsWith(text, "From: ") || from_end == std::string::npos) return std::nullopt;
    const std::string sender = text.substr(6, from_end - 6);
    const std::string head = "\r\nSubject: " + subject + "\r\n\r\n";
    if (sender.find('\t') != std::string::npos || text.compare(from_end, head.size(), head) != 0) {
      return std::nullopt;
    }
    return MailOf("", sender, subject, text.substr(from_end + head.size()));
  }

  static ComposeSetup ComposeOf(const WindowNode& node, bool send_now) {
    ComposeSetup mail;
    mail.to = TextOf(ChildOf(node, "_AOL_Edit", 1));
    mail.copy_to = TextOf(ChildOf(node, "_AOL_Edit", 2));
    const WindowNode* subject = ChildOf(node, "_AOL_Edit", 3);
    const std::string typed = TextOf(subject);
    if (send_now) {
      mail.forwards = Ansi(node.caption.substr(kForward.size()));
      if (subject != nullptr && typed != Ansi(subject->caption)) mail.subject = typed;
    } else if (!typed.empty()) {
      mail.subject = typed;
    }
    mail.message = TextOf(ChildOf(node, "RICHCNTL"));
    return mail;
  }

  RoomSetup RoomOf(const WindowNode& node) const {
    RoomSetup room;
    room.name = Ansi(node.caption);
    room.lines = *LinesOf(TextOf(&node.children[0]));
    room.input = TextOf(&node.children[1]);
    room.people = ItemsOf(&node.children[2]);
    // The user's own entry: the last of the user's name, which the client puts at the end.
    const auto own =
        own_ ? std::find(room.people.rbegin(), room.people.rend(), *own_) : room.people.rend();
    if (own == room.people.rend()) {
      room.with_user = false;
    } else {
      const auto at = static_cast<std::size_t>(room.people.rend() - own - 1);
      if (at + 1 != room.people.size()) room.user_at = at;
      room.people.erase(room.people.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return room;
  }

  Kind KindOf(const WindowNode& node) const {
    const std::string& caption = node.caption;
    if (!IsChild(node)) return Kind::kGeneric;
    if (StartsWith(caption, kWelcome) && EndsWith(caption, "!") &&
        caption.size() > kWelcome.size()) {
      return Kind::kWelcome;
    }
    if (EndsWith(caption, kMailboxEnd) && ChildOf(node, "_AOL_TabControl") != nullptr) {
      const WindowNode& tabs = *ChildOf(node, "_AOL_TabControl");
      const int pages = CountOf(tabs, "_AOL_TabPage");
      bool trees = pages >= 1 && pages <= 3;
      for (int n = 1; trees && n <= pages; ++n) {
        trees = ChildOf(*ChildOf(tabs, "_AOL_TabPage", n), "_AOL_Tree") != nullptr;
      }
      if (trees) return Kind::kMailbox;
    }
    if (const WindowNode* tree = ChildOf(node, "_AOL_Tree")) {
      const std::string counted =
          std::string(SavedMail::kCaption) + " (" + std::to_string(ItemsOf(tree).size()) + ")";
      if (caption == SavedMail::kCaption || caption == counted) return Kind::kSavedMail;
    }
    if (IsRoom(node)) return Kind::kRoom;
    if (StartsWith(caption, kImFrom) && CountOf(node, "RICHCNTL") == 2 &&
        MessagesOf(TextOf(ChildOf(node, "RICHCNTL")), Ansi(ImSender(node)))) {
      return Kind::kIm;
    }
    if (caption == Compose::kWriteMailCaption && CountOf(node, "_AOL_Edit") == 3) {
      return Kind::kWriteMail;
    }
    if (StartsWith(caption, kForward) && CountOf(node, "_AOL_Edit") == 3 &&
        !node.children.empty() && node.children[0].caption == "Send Now") {
      return Kind::kSendNow;
    }
    if (caption == MailErrors::kCaption && ChildOf(node, "_AOL_View") != nullptr) {
      return Kind::kErrorReport;
    }
    if (caption == Profiles::kProfileCaption && ChildOf(node, "_AOL_View") != nullptr &&
        ChildOf(node, "_AOL_Static") != nullptr &&
        StartsWith(ChildOf(node, "_AOL_Static")->caption, kProfileLabel)) {
      return Kind::kProfile;
    }
    if (OpenMailOf(node)) return Kind::kOpenMail;
    return Kind::kGeneric;
  }

  std::vector<WindowNode> tree_;
  const WindowNode* frame_ = nullptr;
  const WindowNode* mdi_ = nullptr;
  std::optional<std::string> own_;
};

// The client's windows that a scenario shows: the top-level ones and those of its MDI area.
struct Shown {
  std::vector<WindowNode> tree;
  const WindowNode* frame = nullptr;
  std::vector<const WindowNode*> windows;  // as Reader::Entries orders them
};

Shown ShownBy(std::vector<WindowNode> tree) {
  Shown shown{std::move(tree)};
  for (const WindowNode& top : shown.tree) {
    if (shown.frame == nullptr && top.class_name == "AOL Frame25") shown.frame = &top;
  }
  if (shown.frame != nullptr) {
    if (const WindowNode* mdi = ChildOf(*shown.frame, "MDIClient")) {
      for (const WindowNode& child : mdi->children) shown.windows.push_back(&child);
    }
  }
  for (const WindowNode& top : shown.tree) shown.windows.push_back(&top);
  return shown;
}

// The tree of a fresh client of the scenario, on a simulated desktop of its own.
Shown Replay(const Scenario& scenario) {
  const ClientSession session(scenario);
  return ShownBy(ReadTopLevelWindows(false));
}

std::string Describe(const WindowNode& node) {
  if (node.class_name == "AOL Frame25") return "the frame";
  return "the window " + Quoted(node.class_name) + " " + Quoted(node.caption);
}

// A frame without its MDI area's windows, any other window whole.
std::string ShapeFor(const WindowNode& node) {
  return node.class_name == "AOL Frame25" ? FrameShape(node) : ShapeOf(node);
}

bool Same(const WindowNode& a, const WindowNode& b) { return ShapeFor(a) == ShapeFor(b); }

// Whether `seen` is `written` with more children after its own.
bool StartsWithChildren(const WindowNode& seen, const WindowNode& written) {
  if (seen.children.size() <= written.children.size()) return false;
  std::string a, b;
  AppendShape(seen, 0, false, a);
  AppendShape(written, 0, false, b);
  if (a != b) return false;
  for (std::size_t i = 0; i < written.children.size(); ++i) {
    if (!Same(seen.children[i], written.children[i])) return false;
  }
  return true;
}

// The first entry that did not come back as it is, of those that can be written otherwise;
// windows that cannot (the frame, windows of no family) are passed over while they stand at
// their place, and end the search when they do not, since those after them are shifted.
std::optional<std::size_t> FirstOtherwise(const std::vector<Entry>& entries,
                                          const Shown& replayed) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const WindowNode& seen = *entries[i].node;
    const WindowNode* written = i < replayed.windows.size() ? replayed.windows[i] : nullptr;
    if (written != nullptr && Same(seen, *written)) continue;
    const bool fixed = entries[i].kind == Kind::kFrame || entries[i].kind == Kind::kGeneric;
    if (fixed && written != nullptr && written->class_name == seen.class_name &&
        written->caption == seen.caption) {
      continue;
    }
    return i;
  }
  return std::nullopt;
}

// The entries' names in the memory check's words.
std::string RoomName(std::size_t i, const WindowNode& node) {
  return "rooms[" + std::to_string(i) + "] " + Quoted(node.caption);
}

// Whether the client's process opens, and each room's entries whose names its memory does not
// hold: those it holds otherwise than the list shows are unwritten.
void ReadMemory(const std::vector<Entry>& entries, Scenario& scenario,
                std::vector<std::string>& unwritten) {
  DWORD process_id = 0;
  const Hwnd frame = FindWindowA("AOL Frame25", nullptr);
  GetWindowThreadProcessId(frame, &process_id);
  const HANDLE process = OpenProcess(kReadAccess, 0, process_id);
  if (process == 0) {
    scenario.client_process_opens = false;
    return;
  }
  CloseHandle(process);
  std::size_t room = 0;
  for (const Entry& entry : entries) {
    if (entry.kind != Kind::kRoom) continue;
    RoomSetup& setup = scenario.rooms[room];
    const std::vector<std::string> listed = ItemsOf(&entry.node->children[2]);
    const std::vector<std::string> read =
        ReadRoomPeopleIn(entry.node->hwnd).value_or(std::vector<std::string>{});
    for (std::size_t i = 0; i < listed.size(); ++i) {
      const std::string held = i < read.size() ? Ansi(read[i]) : std::string();
      const std::string expected = listed[i].substr(0, kNameBytes);
      if (held == expected) continue;
      if (held.empty()) {
        setup.unreadable.push_back(i);
      } else {
        unwritten.push_back(RoomName(room, *entry.node) + ": entry " + std::to_string(i) +
                            " reads " + Quoted(AnsiToUtf8(held)) +
                            " out of the client's memory where its list shows " +
                            Quoted(AnsiToUtf8(listed[i])));
      }
    }
    ++room;
  }
}

}  // namespace

std::string TreeShape(const std::vector<WindowNode>& windows) {
  std::string out;
  for (const WindowNode& window : windows) AppendShape(window, 0, true, out);
  return out;
}

Snapshot TakeSnapshot() {
  Snapshot snapshot;
  Scenario& scenario = snapshot.scenario;
  const Reader reader(ReadTopLevelWindows(false));
  if (reader.frame() == nullptr) {
    scenario.client_running = false;
    scenario.signed_on = false;
    scenario.welcome_window = false;
    return snapshot;
  }
  std::vector<Entry> entries = reader.Entries();
  // Each round writes the first window that came back otherwise in fewer of its family's words
  // (its own children only, then none), and tries again: each window changes twice at most.
  Shown replayed;
  for (;;) {
    scenario = reader.Build(entries);
    replayed = Replay(scenario);
    const std::optional<std::size_t> first = FirstOtherwise(entries, replayed);
    if (!first || entries[*first].kind == Kind::kFrame || entries[*first].kind == Kind::kGeneric) {
      break;
    }
    // A window that has what its family makes and more below it keeps its family's words;
    // another is written as a window of no family.
    Entry& entry = entries[*first];
    const WindowNode* written =
        *first < replayed.windows.size() ? replayed.windows[*first] : nullptr;
    if (entry.own_children == static_cast<std::size_t>(-1) && written != nullptr &&
        StartsWithChildren(*entry.node, *written)) {
      entry.own_children = written->children.size();
    } else {
      entry.kind = Kind::kGeneric;
      entry.own_children = static_cast<std::size_t>(-1);
    }
  }
  // What still comes back otherwise (the tree of a vector moved keeps its place).
  for (std::size_t i = 0; i < entries.size() || i < replayed.windows.size(); ++i) {
    if (i >= entries.size()) {
      snapshot.unwritten.push_back("a window more comes back: " + Describe(*replayed.windows[i]));
      break;
    }
    const WindowNode& seen = *entries[i].node;
    const WindowNode* written = i < replayed.windows.size() ? replayed.windows[i] : nullptr;
    if (written != nullptr && Same(seen, *written)) continue;
    const std::string shape = written == nullptr ? "" : ShapeFor(*written);
    snapshot.unwritten.push_back(Describe(seen) + ": " + FirstDifference(shape, ShapeFor(seen)));
    // Past a window that did not come back at its place the others stand shifted.
    if (written == nullptr || written->class_name != seen.class_name ||
        written->caption != seen.caption) {
      break;
    }
  }
  ReadMemory(entries, scenario, snapshot.unwritten);
  return snapshot;
}

}  // namespace idle
