#include "idle/aol/mail/mailbox.h"

#include "idle/aol/core/client_tree.h"
#include "idle/aol/mail/mail_list.h"
#include "idle/platform/api.h"

namespace idle {
namespace {

constexpr int kRemoveIcon = 7;

// Page n's mail list: the first "_AOL_Tree" of the n-th "_AOL_TabPage" of the mailbox's first
// "_AOL_TabControl". A missing part is not tested for: lookups under 0 find nothing.
MailList Page(int n) {
  return MailList(
      FindMailbox,
      [n](Hwnd mailbox) {
        const Hwnd tab = FindChild(mailbox, 0, "_AOL_TabControl", nullptr);
        return FindChild(NthChild(tab, "_AOL_TabPage", n), 0, "_AOL_Tree", nullptr);
      },
      kRemoveIcon, {"Now checking #", " for match with #"}, 1);
}

// Built on first use and kept for the rest of the run, which is sound because no window handle is
// stored in it.
const MailList& Page1() {
  static const MailList page = Page(1);
  return page;
}

const MailList& Page2() {
  static const MailList page = Page(2);
  return page;
}

const MailList& Page3() {
  static const MailList page = Page(3);
  return page;
}

}  // namespace

Hwnd FindMailbox() {
  return FindClientWindow([](Hwnd child) {
    const Hwnd tab = FindChild(child, 0, "_AOL_TabControl", nullptr);
    const Hwnd page = FindChild(tab, 0, "_AOL_TabPage", nullptr);
    return tab != 0 && page != 0;
  });
}

int CountMailPage1() { return Page1().Count(); }
int CountMailPage2() { return Page2().Count(); }
int CountMailPage3() { return Page3().Count(); }

std::vector<std::string> ReadMailPageItems(int page) {
  switch (page) {
    case 1:
      return Page1().Items();
    case 2:
      return Page2().Items();
    case 3:
      return Page3().Items();
    default:
      // An unknown page number reads like a closed mailbox: no items.
      return {};
  }
}

void OpenMailPage1(int index) { Page1().Open(index); }
void OpenMailPage2(int index) { Page2().Open(index); }
void OpenMailPage3(int index) { Page3().Open(index); }

void ListMailPage1(ListControl& list) { Page1().List(list); }
void ListMailPage2(ListControl& list) { Page2().List(list); }
void ListMailPage3(ListControl& list) { Page3().List(list); }

// An item "05/1/99", Tab, "Ann", Tab, "Hi" gives "Ann" here and "Hi" as field 3. A missing item
// also reads as "", so the result alone does not tell it from an empty field.
std::string GetMailField2(int index) { return Page1().Field(index, 2).value_or(""); }
std::string GetMailField3(int index) { return Page1().Field(index, 3).value_or(""); }

void RemoveMail(int index) { Page1().Remove(index); }

void RemoveMatchingMail(const std::string& text) { Page1().RemoveByField2(text, true); }
void RemoveNonMatchingMail(const std::string& text) { Page1().RemoveByField2(text, false); }

void RemoveDuplicateMail(Form& form, bool show_progress) {
  Page1().RemoveDuplicates(form, show_progress);
}

}  // namespace idle
