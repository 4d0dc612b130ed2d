#include "idle/aol/mail/saved_mail.h"

#include "idle/aol/core/client_tree.h"
#include "idle/aol/mail/mail_list.h"
#include "idle/platform/api.h"

namespace idle {
namespace {

constexpr int kRemoveIcon = 4;

const MailList& Saved() {
  static const MailList list(
      FindSavedMail, [](Hwnd window) { return FindChild(window, 0, "_AOL_Tree", nullptr); },
      kRemoveIcon, {"Checking #", " with #"}, 2);
  return list;
}

}  // namespace

Hwnd FindSavedMail() { return FindChild(FindMdiArea(), 0, "AOL Child", "Incoming/Saved Mail"); }

int CountSavedMail() { return Saved().Count(); }
std::vector<std::string> ReadSavedMailItems() { return Saved().Items(); }
void OpenSavedMail(int index) { Saved().Open(index); }
void ListSavedMail(ListControl& list) { Saved().List(list); }
// A field that is missing becomes "", so callers cannot tell it from an empty sender.
std::string GetSavedMailField2(int index) { return Saved().Field(index, 2).value_or(""); }
std::string GetSavedMailField3(int index) { return Saved().Field(index, 3).value_or(""); }
void RemoveSavedMail(int index) { Saved().Remove(index); }

void RemoveDuplicateSavedMail(Form& form, bool show_progress) {
  Saved().RemoveDuplicates(form, show_progress);
}

}  // namespace idle
