#include "idle/substitute/menus.h"

#include <utility>

namespace idle {
namespace {

// The commands that stand in the bar and in a popup menu; the others have their own ids.
constexpr int kReadMail = 120;
constexpr int kWriteMail = 121;
constexpr int kOldMail = 122;
constexpr int kSentMail = 123;
constexpr int kAddressBook = 124;
constexpr int kStationery = 125;
constexpr int kMailColors = 126;
constexpr int kSignatures = 127;
constexpr int kMemberDirectory = 130;
constexpr int kLocateMember = 132;

const MenuSetup kSeparator{};

MenuSetup Item(std::string text, int command = 0) {
  return MenuSetup{std::move(text), {}, command};
}

// Shared by the bar and the mail popup, so both submenus carry the same ids.
std::vector<MenuSetup> MailExtras() {
  return {Item("&Stationery", kStationery), Item("&Colors and Style", kMailColors),
          Item("Si&gnatures", kSignatures)};
}

std::vector<MenuSetup> OwnMenuBar() {
  return {
      {"&File",
       {Item("&New\tCtrl+N"), Item("&Open...\tCtrl+O"), Item("&Save\tCtrl+S"), Item("Save &As..."),
        kSeparator, Item("&Print...\tCtrl+P"), Item("Print Set&up..."), kSeparator, Item("E&xit")}},
      {"&Edit",
       {Item("&Undo\tCtrl+Z"), kSeparator, Item("Cu&t\tCtrl+X"), Item("&Copy\tCtrl+C"),
        Item("&Paste\tCtrl+V"), Item("Select &All\tCtrl+A"), kSeparator,
        Item("&Find in Top Window...\tCtrl+F"), Item("&Spell Check\tCtrl+=")}},
      {"&Mail",
       {Item("&Read Mail\tCtrl+R", kReadMail),
        Item("&Write Mail\tCtrl+M", kWriteMail),
        Item("&Old Mail", kOldMail),
        Item("&Sent Mail", kSentMail),
        Item("&Address Book", kAddressBook),
        kSeparator,
        {"Mail &Extras", MailExtras()}}},
      {"M&embers",
       {Item("Member &Directory", kMemberDirectory),
        Item("Get a Member's &Profile\tCtrl+G", ClientMenus::kGetProfile),
        Item("&Locate a Member Online\tCtrl+L", kLocateMember), kSeparator,
        Item("P&references", ClientMenus::kPreferences),
        Item("Parental &Controls", ClientMenus::kParentalControls)}},
      {"&Window",
       {Item("&Cascade"),
        Item("&Tile"),
        Item("Arrange &Icons"),
        Item("Close &All Except Front"),
        kSeparator,
        {"&Remember Window Size", {Item("&Only This Window"), Item("For &All Windows")}}}},
      {"&Help", {Item("&Offline Help\tF1"), Item("&About America Online")}},
  };
}

// The popup menus of the toolbar's icons.
std::vector<MenuSetup> MailPopup() {
  return {Item("&Read Mail", kReadMail),       Item("&Write Mail", kWriteMail),
          Item("&Old Mail", kOldMail),         Item("&Sent Mail", kSentMail),
          Item("&Address Book", kAddressBook), {"Mail &Extras", MailExtras()}};
}

std::vector<MenuSetup> SettingsPopup() {
  return {Item("Screen &Names"),
          Item("&Passwords"),
          Item("P&references", ClientMenus::kPreferences),
          Item("Parental &Controls", ClientMenus::kParentalControls),
          kSeparator,
          Item("&Marketing Preferences")};
}

std::vector<MenuSetup> PeoplePopup() {
  return {Item("&People Directory"),
          Item("&Chat Now"),
          Item("&Find a Chat"),
          Item("&Instant Message"),
          Item("&Buddy List"),
          Item("&Locate a Member Online", kLocateMember),
          Item("Get a Member's &Profile", ClientMenus::kGetProfile),
          Item("Member &Directory", kMemberDirectory)};
}

// The name of an item's command: its text without the "&" marks ("&&" stands for one "&") and
// without what follows a Tab.
std::string CommandName(const std::string& text) {
  std::string name;
  for (std::size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
    // Steps over the mark and takes the character after it as it is: "&Read Mail\tCtrl+R" gives
    // "Read Mail" and "R&&D" gives "R&D". A lone "&" at the end has nothing after it and is
    // dropped.
    if (text[i] == '&' && ++i == text.size()) break;
    name += text[i];
  }
  return name;
}

bool IsSeparator(const MenuSetup& item) { return item.text.empty() && item.items.empty(); }

}  // namespace

ClientMenus::ClientMenus(ClientCore& core, ClientFrame& frame) : core_(core), frame_(frame) {
  SetMenuBar(OwnMenuBar());
  popups_[kMailIcon] = Build(false, MailPopup());
  popups_[kSettingsIcon] = Build(false, SettingsPopup());
  popups_[kPeopleIcon] = Build(false, PeoplePopup());
  for (const auto& [icon, menu] : popups_) {
    // The icon number is copied into the action, because the loop's binding refers to a map entry
    // and ends with the loop.
    frame_.SetToolbarAction(
        icon, [this, icon = icon] { core_.OpenAfter(0, [this, icon] { ShowPopup(icon); }); });
  }
  frame_.SetCommandHandler([this](WPARAM wparam) { Run(wparam); });
}

// The bar goes with the frame; the popup menus belong to no window.
ClientMenus::~ClientMenus() {
  // Destroying a menu destroys its submenus with it, so only the top menus need to be kept.
  for (const auto& [icon, menu] : popups_) core_.host().DestroyMenu(menu);
}

void ClientMenus::SetMenuBar(const std::vector<MenuSetup>& menus) {
  // The old bar is destroyed only after the frame has the new one, so the frame does not hold a
  // dead menu in between. On the first call there is none, and the handle is 0.
  const HMENU old = bar_;
  bar_ = Build(true, menus);
  core_.host().SetMenu(frame_.frame(), bar_);
  if (old != 0) core_.host().DestroyMenu(old);
}

void ClientMenus::OnCommand(int command, std::function<void()> action) {
  // A later action for the same command replaces the earlier one. It is reached only if some menu
  // built so far has the id, as Run stops at ids without a name.
  actions_[command] = std::move(action);
}

HMENU ClientMenus::Build(bool bar, const std::vector<MenuSetup>& items) {
  Host& host = core_.host();
  const HMENU menu = bar ? host.CreateMenu() : host.CreatePopupMenu();
  for (const MenuSetup& item : items) {
    if (IsSeparator(item)) {
      host.AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    } else if (!item.items.empty()) {
      // The submenu is built first, because its handle goes where a plain item has its id.
      host.AppendMenuA(menu, MF_POPUP, Build(false, item.items), item.text.c_str());
    } else {
      // Items without an id count up from 1000, above the fixed ids: in the first bar "&New" gets
      // 1000 and "&Open..." 1001. The counter does not go back, so a new bar's own ids differ from
      // those of the bar it replaces.
      const int command = item.command != 0 ? item.command : next_command_++;
      // With emplace the first name given to an id stays, even if a later menu uses the id with
      // another text.
      names_.emplace(command, CommandName(item.text));
      host.AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(command), item.text.c_str());
    }
  }
  return menu;
}

void ClientMenus::ShowPopup(int icon) {
  const POINT at = frame_.BelowToolbarIcon(icon);
  core_.host().TrackPopupMenu(popups_[icon], TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y,
                              frame_.frame());
}

void ClientMenus::Run(WPARAM wparam) {
  // A menu's command has its id in the low word and 0 above it; an accelerator's, 1.
  const int command = static_cast<int>(wparam & 0xFFFF);
  const WPARAM code = (wparam >> 16) & 0xFFFF;
  auto name = names_.find(command);
  // 0x10078 is the accelerator form of id 120 and is known; a wparam of -1 has 0xFFFF in its high
  // word and is recorded with an empty name.
  const bool known = (code == 0 || code == 1) && name != names_.end();
  core_.records().Add(MenuCommandRecord{wparam, known ? name->second : "", core_.Now()});
  if (!known) return;
  auto action = actions_.find(command);
  if (action != actions_.end()) {
    // Runs a copy, so an action may register a new one for its own command without destroying the
    // function while it runs.
    const std::function<void()> act = action->second;
    act();
  }
}

}  // namespace idle
