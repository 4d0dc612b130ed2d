#include "idle/aol/mail/mailbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "idle/aol/core/client_tree.h"
#include "idle/aol/core/wait_audit.h"
#include "idle/aol/core/window_ops.h"
#include "idle/aol/mail/mail_list.h"
#include "idle/aol/mail/mail_test_fixture.h"
#include "idle/aol/mail/saved_mail.h"
#include "idle/platform/api.h"
#include "idle/platform/trace.h"
#include "idle/testing/scenario.h"

namespace idle {
namespace {

// The mailbox's page 1 and the saved mail list are worked by one algorithm: each test that
// holds for both runs over both.
struct ListUnderTest {
  // Shown in the failure traces, to tell which of the two lists a looped test was on.
  const char* name;
  // Puts the items into this list of the scenario and opens its window.
  void (*place)(MailSetup& mail, const std::vector<MailItem>& items);
  // What the list holds now, as the client keeps it.
  std::vector<MailItem> (*items)(const SubstituteClient& client);
  // Asked of the substitute itself and not of the finders under test, so a wrong finder cannot
  // mislead the checks as well.
  Hwnd (*window)(const SubstituteClient& client);
  // Position among the window's icons as NthChild takes it, counted from 1: 7 in the mailbox, 4 in
  // the saved mail window.
  int remove_icon;
  int (*count)();
  void (*open)(int index);
  void (*list)(ListControl& list);
  std::string (*field2)(int index);
  std::string (*field3)(int index);
  void (*remove)(int index);
  void (*remove_duplicates)(Form& form, bool show_progress);
  // The progress caption is checking, I, with, J in a row: for page 1 and the pair 0 and 1, "Now
  // checking #0 for match with #1".
  const char* checking;
  const char* with;
};

// The initializers go by position, so their order must follow the struct's fields; several
// neighbours share a type, and the compiler would not notice two of them swapped.
const ListUnderTest kPage1{"mailbox page 1",
                           [](MailSetup& mail, const std::vector<MailItem>& items) {
                             // Replaces the new mail only; whatever the caller put in the other
                             // lists stays.
                             mail.new_mail = items;
                             mail.mailbox_open = true;
                           },
                           [](const SubstituteClient& client) { return client.MailOnPage(1); },
                           [](const SubstituteClient& client) { return client.mailbox(); },
                           7,
                           CountMailPage1,
                           OpenMailPage1,
                           ListMailPage1,
                           GetMailField2,
                           GetMailField3,
                           RemoveMail,
                           RemoveDuplicateMail,
                           "Now checking #",
                           " for match with #"};

const ListUnderTest kSaved{
    "saved mail",
    [](MailSetup& mail, const std::vector<MailItem>& items) {
      mail.saved_mail = items;
      mail.saved_mail_open = true;
    },
    [](const SubstituteClient& client) { return client.saved_mail(); },
    [](const SubstituteClient& client) { return client.saved_mail_window(); },
    4,
    CountSavedMail,
    OpenSavedMail,
    ListSavedMail,
    GetSavedMailField2,
    GetSavedMailField3,
    RemoveSavedMail,
    RemoveDuplicateSavedMail,
    "Checking #",
    " with #"};

// Pointers rather than copies, so that a test can tell which list it has by address, as `list ==
// &kPage1` does.
const ListUnderTest* const kLists[] = {&kPage1, &kSaved};

// Takes `mail` by value: a caller passes in delays or a silent server, and `place` adds the items
// to that copy. `place` must run before the setup is stored in the scenario, since the assignment
// copies it. Items the caller had already set for the same list are replaced.
Scenario With(const ListUnderTest& list, const std::vector<std::string>& lines,
              MailSetup mail = {}) {
  Scenario scenario;
  scenario.screen_name = "Tovi";
  list.place(mail, Items(lines));
  scenario.mail = mail;
  return scenario;
}

class MailboxTest : public MailTest {
 protected:
  // Reads the client's own store and not the window, so it still answers when the window is
  // closed, which the tests without a window rely on.
  std::vector<std::string> Lines(const ListUnderTest& list) {
    return LinesOf(list.items(client()));
  }
  // Needs the list's window to be open, and looks the icon up afresh because each Start brings new
  // windows.
  Hwnd RemoveIcon(const ListUnderTest& list) {
    return NthChild(list.window(client()), "_AOL_Icon", list.remove_icon);
  }
  // The mail windows open: the client's windows captioned with this subject.
  Hwnd MailWindow(const std::string& subject) {
    // Gives the first match, or 0 when there is none, so one call serves to prove both that a mail
    // opened and that it did not.
    return FindWindowExA(FindMdiArea(), 0, "AOL Child", subject.c_str());
  }
};

// The first Tab ends field 1, the second ends field 2, and field 3 is all the rest with its own
// Tabs: "a\tb\tc\td" gives "b" and "c\td". With fewer than two Tabs there is no field 2 and field
// 3 is the whole text, so "x\ty" gives "" and "x\ty".
TEST_F(MailboxTest, FieldsAreCutAtTheFirstTwoTabs) {
  struct Case {
    const char* name;
    std::string item;
    std::string field2;
    std::string field3;
  };
  const std::vector<Case> cases = {
      {"three Tabs", "a\tb\tc\td", "b", "c\td"},
      {"the client's own line", "05/01/99\tAnn\tLunch", "Ann", "Lunch"},
      {"no Tab", "Today", "", "Today"},
      {"one Tab", "x\ty", "", "x\ty"},
      {"empty fields", "\t\t", "", ""},
      {"non-ASCII", "1\tZoë\tCafé", "Zoë", "Café"},
  };
  for (const ListUnderTest* list : kLists) {
    // All the cases go into one list in order, so a case's index is also its item's index.
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.item);
    Start(With(*list, lines));
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
      SCOPED_TRACE(std::string(list->name) + ": " + cases[i].name);
      EXPECT_EQ(list->field2(i), cases[i].field2);
      EXPECT_EQ(list->field3(i), cases[i].field3);
    }
    // Starts with an entry of its own, which must still come first afterwards: listing appends and
    // does not clear.
    MemoryListControl listed({"kept"});
    list->list(listed);
    std::vector<std::string> expected = {"kept"};
    for (const Case& c : cases) expected.push_back(c.field3);
    EXPECT_EQ(listed.items(), expected) << list->name;
    const int count = static_cast<int>(cases.size());
    // With six cases these are 6, the first index past the end, and -1, just before the start.
    for (int outside : {count, -1}) {
      EXPECT_EQ(list->field2(outside), "") << list->name << " " << outside;
      EXPECT_EQ(list->field3(outside), "") << list->name << " " << outside;
    }
  }
}

TEST_F(MailboxTest, OpensOnlyAnItemOfTheList) {
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    Start(With(*list, {"1\tAnn\tfirst", "2\tBob\tsecond", "3\tCy\tthird"}));
    EXPECT_EQ(list->count(), 3);
    // The list has three items, so 3 is the first index past its end.
    for (int outside : {3, -1}) list->open(outside);
    // Opening works through a posted key, so a window opened by mistake would show only after the
    // client has run; checking before this would prove nothing.
    Settle();
    for (const char* subject : {"first", "second", "third"}) EXPECT_EQ(MailWindow(subject), 0u);

    list->open(2);
    EXPECT_EQ(MailWindow("third"), 0u) << "Enter is posted: nothing waits for the window";
    Settle();
    const Hwnd opened = MailWindow("third");
    // Must stop the test on failure: the next check looks for a child of this window, and with 0
    // as parent it would search the desktop instead.
    ASSERT_NE(opened, 0u);
    EXPECT_NE(GetControlText(FindWindowExA(opened, 0, "RICHCNTL", nullptr)).find("text of 3"),
              std::string::npos);
  }
}

// The four lists have different sizes, 2, 3, 4 and 5, so a count taken from the wrong one cannot
// pass by chance.
TEST_F(MailboxTest, EachListCountsOnlyItsOwnItems) {
  MailSetup mail;
  mail.new_mail = Items({"n1", "n2"});
  mail.old_mail = Items({"o1", "o2", "o3"});
  mail.sent_mail = Items({"s1", "s2", "s3", "s4"});
  mail.saved_mail = Items({"v1", "v2", "v3", "v4", "v5"});
  mail.mailbox_open = true;
  Start({.mail = mail});
  EXPECT_EQ(CountMailPage1(), 2);
  EXPECT_EQ(CountMailPage2(), 3);
  EXPECT_EQ(CountMailPage3(), 4);
  EXPECT_EQ(CountSavedMail(), 0) << "its window is not open";
  EXPECT_EQ(FindSavedMail(), 0u);
  EXPECT_TRUE(ReadSavedMailItems().empty());
  // The window opens in the client already running, and the same calls that gave nothing now find
  // it: no earlier failed lookup is remembered.
  client().OpenSavedMail();
  EXPECT_EQ(CountSavedMail(), 5);
  EXPECT_EQ(FindSavedMail(), client().saved_mail_window());
  EXPECT_EQ(ReadSavedMailItems(), (std::vector<std::string>{"v1", "v2", "v3", "v4", "v5"}));
  EXPECT_EQ(ReadMailPageItems(3), (std::vector<std::string>{"s1", "s2", "s3", "s4"}));
  EXPECT_EQ(ReadMailPageItems(1), (std::vector<std::string>{"n1", "n2"}));
  EXPECT_TRUE(ReadMailPageItems(4).empty());

  MemoryListControl listed({"a", "b"});
  ListMailPage2(listed);
  // The items have no Tab, so field 3 is their whole text.
  EXPECT_EQ(listed.items(), (std::vector<std::string>{"a", "b", "o1", "o2", "o3"}));
  ListMailPage3(listed);
  // Two entries from the start, three from page 2 and four from page 3.
  EXPECT_EQ(listed.ListCount(), 9);

  // Index 3 is the last of page 3's four items. Both keys are posted before the client runs, so
  // each page's list must keep its own selection until then.
  OpenMailPage3(3);
  OpenMailPage2(0);
  Settle();
  EXPECT_NE(MailWindow("s4"), 0u);
  EXPECT_NE(MailWindow("o1"), 0u);
}

TEST_F(MailboxTest, WithoutItsWindowNothingIsFoundOrDone) {
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    MailSetup mail;
    // Two equal items, so a duplicate scan that wrongly went ahead would have something to remove.
    list->place(mail, Items({"1\tA\ts", "2\tA\ts"}));
    // Has to follow `place`, which sets the list's own open flag.
    mail.mailbox_open = mail.saved_mail_open = false;
    Start({.mail = mail});
    EXPECT_EQ(FindMailbox(), 0u);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(list->field2(0), "");
    EXPECT_EQ(list->field3(0), "");
    MemoryListControl listed;
    list->list(listed);
    EXPECT_EQ(listed.ListCount(), 0);
    CaptionLog form("idle");
    list->remove_duplicates(form, true);
    list->remove(0);
    list->open(0);
    Settle();
    // Not even the putting back of the caption happens, though progress was asked for.
    EXPECT_TRUE(form.captions.empty());
    EXPECT_EQ(Lines(*list).size(), 2u);
    EXPECT_EQ(MailWindow("s"), 0u);
  }
}

TEST_F(MailboxTest, RemoveTakesTheIndexedItemWithItsOwnIcon) {
  MailSetup mail;
  mail.new_mail = Items({"n0", "n1", "n2"});
  mail.saved_mail = Items({"v0", "v1", "v2"});
  mail.mailbox_open = mail.saved_mail_open = true;
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    Start({.mail = mail});
    // The icon of the list not being worked, watched to show that a removal never presses the
    // other window's.
    const Hwnd other_icon = list == &kPage1 ? NthChild(client().saved_mail_window(), "_AOL_Icon", 4)
                                            : NthChild(FindMailbox(), "_AOL_Icon", 7);
    TraceCapture trace;
    list->remove(3);
    list->remove(-1);
    // No press at all, which is stricter than no removal: a press with an index outside the list
    // could act on whatever was selected before.
    EXPECT_EQ(Presses(trace, RemoveIcon(*list)), 0);
    list->remove(1);
    EXPECT_EQ(Presses(trace, RemoveIcon(*list)), 1);
    EXPECT_EQ(Presses(trace, other_icon), 0);
    // Six items less one, summed over both lists, so the other list has lost nothing.
    EXPECT_EQ(client().MailOnPage(1).size() + client().saved_mail().size(), 5u);
    const std::string prefix = list == &kPage1 ? "n" : "v";
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{prefix + "0", prefix + "2"}));
  }
}

// After a removal the next item moves up to the same index, so the scan must look there again:
// "bob" goes from 0, "BoB" moves to 0 and goes too, then "Bobb" and "Ann" stay at 0 and 1, and the
// last two go one after the other from 2.
TEST_F(MailboxTest, RemoveMatchingMailIgnoresCaseButNotOneLetterMore) {
  // A server that takes its time: the scan must wait for each removal, press once for each.
  for (double delay : {0.0, 0.5}) {
    SCOPED_TRACE(delay);
    MailSetup mail;
    mail.removal_delay = delay;
    Start(With(kPage1,
               {"1\tbob\ta", "2\tBoB\tb", "3\tBobb\tc", "4\tAnn\td", "5\tbob\te", "6\tBOB\tf"},
               mail));
    TraceCapture trace;
    RemoveMatchingMail("BOB");
    EXPECT_EQ(Lines(kPage1), (std::vector<std::string>{"3\tBobb\tc", "4\tAnn\td"}));
    // One press for each of the four matches. With the delay, a scan that did not wait would find
    // the item still there and press again.
    EXPECT_EQ(Presses(trace, RemoveIcon(kPage1)), 4);
    ASSERT_EQ(client().removed_mail().size(), 4u);
    EXPECT_EQ(client().removed_mail()[0].list, "New Mail");
  }
}

// The first match is pressed once and never goes, so the wait for the list to change uses up all
// 30 seconds. The third item matches too but is not tried, as the budget is spent.
TEST_F(MailboxTest, RemoveMatchingMailEndsAtTheBoundWhenTheClientRefusesToRemove) {
  SetWaitLimit(30);
  Scenario scenario = With(kPage1, {"1\tbob\ta", "2\tAnn\tb", "3\tbob\tc"});
  scenario.faults.refuse_mail_removal = true;
  Start(scenario);
  WaitAudit audit;
  const double start = clock_.Now();
  RemoveMatchingMail("bob");
  EXPECT_NEAR(clock_.Now() - start, 30, 1e-6);
  EXPECT_EQ(Presses(audit.trace(), RemoveIcon(kPage1)), 1);
  EXPECT_EQ(Lines(kPage1), (std::vector<std::string>{"1\tbob\ta", "2\tAnn\tb", "3\tbob\tc"}));
  EXPECT_TRUE(client().removed_mail().empty());
  ASSERT_TRUE(audit.ran_out());
  EXPECT_EQ(audit.SentAfterRunningOut(), std::vector<std::string>{});
}

// A missing field 2 counts as empty, so "Today" goes as well. Reading past the end also gives "",
// which equals the text searched for; the scan therefore has to end by the list's length and not
// by what it reads.
TEST_F(MailboxTest, RemoveMatchingMailWithTheEmptyTextTakesItemsWithoutASender) {
  Start(With(kPage1, {"Today", "1\t\tno sender", "2\tAnn\tkept", "3\t\tno sender either"}));
  const double start = clock_.Now();
  RemoveMatchingMail("");
  EXPECT_EQ(Lines(kPage1), (std::vector<std::string>{"2\tAnn\tkept"}));
  EXPECT_EQ(clock_.Now(), start) << "it ends at the list's end, without waiting for the bound";
}

// "Ann" stays, "Bob" goes, "ANN" stays as case is ignored, and the empty sender ends the scan;
// "Cy" differs but lies behind it and so stays.
TEST_F(MailboxTest, RemoveNonMatchingMailStopsAtTheFirstEmptySender) {
  Start(With(kPage1, {"1\tAnn\ta", "2\tBob\tb", "3\tANN\tc", "4\t\td", "5\tCy\te"}));
  RemoveNonMatchingMail("ann");
  EXPECT_EQ(Lines(kPage1),
            (std::vector<std::string>{"1\tAnn\ta", "3\tANN\tc", "4\t\td", "5\tCy\te"}));
}

TEST_F(MailboxTest, RemoveDuplicatesKeepsTheFirstAndComparesSubjectsWithCase) {
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    Start(With(*list, {"x\tA\ts", "y\tA\ts", "z\tA\tS"}));
    CaptionLog form("idle");
    list->remove_duplicates(form, true);
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"x\tA\ts", "z\tA\tS"}));
    const auto progress = [&](int i, int j) {
      return list->checking + std::to_string(i) + list->with + std::to_string(j);
    };
    // Each item's turn is shown once, with the last position it is compared with.
    EXPECT_EQ(form.captions, (std::vector<std::string>{progress(0, 2), progress(1, 2), "idle"}));
    EXPECT_EQ(form.Caption(), "idle");
  }
}

TEST_F(MailboxTest, RemoveDuplicatesShowsEachItemsTurnThenPutsTheCaptionBack) {
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    Start(With(*list, {"1\tAnn\ta", "2\tBob\ta", "3\tAnn\tb"}));
    CaptionLog form("idle");
    list->remove_duplicates(form, true);
    EXPECT_EQ(form.captions, (std::vector<std::string>{
                                 list->checking + std::string("0") + list->with + "2",
                                 list->checking + std::string("1") + list->with + "2", "idle"}));
    form.captions.clear();
    list->remove_duplicates(form, false);
    EXPECT_EQ(form.captions, (std::vector<std::string>{"idle"})) << "no progress, caption put back";
    EXPECT_EQ(Lines(*list).size(), 3u);
  }
}

TEST_F(MailboxTest, RemoveDuplicatesStopsAtAnItemWithoutASender) {
  for (const ListUnderTest* list : kLists) {
    SCOPED_TRACE(list->name);
    // An empty sender ends the scan only as the earlier item of a pair. As the later one it is
    // merely passed over, or the first item would never be compared with its duplicate in last
    // place.
    Start(With(*list, {"1\tAnn\ta", "2\t\tb", "3\t\tb", "4\tAnn\ta"}));
    CaptionLog form("idle");
    list->remove_duplicates(form, false);
    // The first item's duplicate at the end goes; the two without a sender end the scan.
    EXPECT_EQ(Lines(*list), (std::vector<std::string>{"1\tAnn\ta", "2\t\tb", "3\t\tb"}));
    EXPECT_EQ(form.captions, (std::vector<std::string>{"idle"}));
  }
}

TEST_F(MailboxTest, TooShortAListLeavesTheCaptionAlone) {
  struct Case {
    const ListUnderTest* list;
    std::vector<std::string> lines;
    std::vector<std::string> captions;
  };
  // The mailbox scan begins with one item (and puts the caption back), the saved mail's with two.
  for (const Case& c : {Case{&kPage1, {}, {}}, Case{&kPage1, {"1\tA\ts"}, {"idle"}},
                        Case{&kSaved, {"1\tA\ts"}, {}}}) {
    SCOPED_TRACE(std::string(c.list->name) + " of " + std::to_string(c.lines.size()));
    Start(With(*c.list, c.lines));
    CaptionLog form("idle");
    // Progress is asked for each time, yet a single item makes no pair, so at most the putting
    // back shows.
    c.list->remove_duplicates(form, true);
    EXPECT_EQ(form.captions, c.captions);
  }
}

// A client whose server never answers leaves every item where it was: each scan presses the
// remove icon once, waits for the list to change until the operation's bound, and ends there.
TEST_F(MailboxTest, AScanEndsAtTheBoundWhenTheClientDoesNotRemove) {
  struct Case {
    const char* name;
    const ListUnderTest* list;
    // One signature for all the scans, so those without a form are wrapped to ignore it.
    void (*scan)(Form& form);
  };
  const Case cases[] = {
      {"RemoveMatchingMail", &kPage1, [](Form&) { RemoveMatchingMail("ann"); }},
      {"RemoveNonMatchingMail", &kPage1, [](Form&) { RemoveNonMatchingMail("bob"); }},
      {"RemoveDuplicateMail", &kPage1, [](Form& form) { RemoveDuplicateMail(form, true); }},
      {"RemoveDuplicateSavedMail", &kSaved,
       [](Form& form) { RemoveDuplicateSavedMail(form, true); }},
  };
  SetWaitLimit(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MailSetup mail;
    mail.answers = false;
    // Each line suits all four scans: it matches "ann", differs from "bob" and duplicates its
    // neighbours, so each has a removal to try at once.
    const std::vector<std::string> lines = {"1\tAnn\ta", "2\tAnn\ta", "3\tAnn\ta"};
    Start(With(*c.list, lines, mail));
    CaptionLog form("idle");
    TraceCapture trace;
    const double start = clock_.Now();
    c.scan(form);
    EXPECT_NEAR(clock_.Now() - start, 5, 1e-6);
    EXPECT_EQ(Presses(trace, RemoveIcon(*c.list)), 1);
    EXPECT_EQ(Lines(*c.list), lines);
    // The caption is put back even when the scan ran out of time with a progress text showing.
    EXPECT_EQ(form.Caption(), "idle");
  }
}

// A mailbox closed during a scan makes the reads that follow give "": the scan ends.
TEST_F(MailboxTest, AScanEndsWhenTheMailboxCloses) {
  Start(With(kPage1, {"1\tAnn\ta", "2\tAnn\ta", "3\tAnn\ta", "4\tAnn\ta"}));
  // The scan lets events run before each press: the user closes the mailbox there.
  int presses = 0;
  // Counts removals done by the client, not presses. The close is posted, so it is handled only
  // when events next run, after the second removal is complete.
  const int observer = client().AddObserver([&](const ClientEvent& event) {
    if (event.kind == ClientEvent::Kind::kRemovedMail && ++presses == 2) {
      PostMessageA(FindMailbox(), WM_CLOSE, 0, 0);
    }
  });
  CaptionLog form("idle");
  TraceCapture trace;
  const double start = clock_.Now();
  RemoveDuplicateMail(form, false);
  // The observer refers to the local counter, so it must go before the test returns.
  client().RemoveObserver(observer);
  EXPECT_EQ(FindMailbox(), 0u);
  // Two of four were removed before the close. Without it the scan would have gone on until a
  // single item was left.
  EXPECT_EQ(LinesOf(client().MailOnPage(1)).size(), 2u);
  EXPECT_EQ(form.captions, (std::vector<std::string>{"idle"}));
  EXPECT_LT(clock_.Now() - start, 1) << "no wait for a list that has gone";
}

}  // namespace
}  // namespace idle

namespace idle {
namespace {

// The scans as they were first written, pair by pair over the list in memory: the positions
// they select and remove, in order. The scans of the client must act on it exactly so.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::vector<int> PairwiseDuplicateRemovals(std::vector<std::string> items, int min_count) {
  std::vector<int> removed;
  const int count = static_cast<int>(items.size());
  if (count < min_count) return removed;
  const auto field = [&](int index, int which) -> std::string {
    if (index >= static_cast<int>(items.size())) return "";
    return which == 2 ? MailField2(items[index]).value_or("") : MailField3(items[index]);
  };
  for (int i = 0; i <= count - 2; ++i) {
    const std::string a2 = field(i, 2);
    const std::string a3 = field(i, 3);
    if (a2.empty()) break;
    for (int j = i + 1; j <= count - 1;) {
      if (field(j, 2) != a2 || field(j, 3) != a3) {
        ++j;
        continue;
      }
      removed.push_back(j);
      items.erase(items.begin() + j);
    }
  }
  return removed;
}

std::vector<int> PairwiseFieldRemovals(std::vector<std::string> items, const std::string& text,
                                       bool matching) {
  std::vector<int> removed;
  const int count = static_cast<int>(items.size());
  for (int i = 0; i <= count - 1 && i < static_cast<int>(items.size());) {
    const std::string field = MailField2(items[i]).value_or("");
    if (!matching && field.empty()) break;
    if ((Lowered(field) == Lowered(text)) != matching) {
      ++i;
      continue;
    }
    removed.push_back(i);
    items.erase(items.begin() + i);
  }
  return removed;
}

// The positions the trace shows selected in a list, in order.
std::vector<int> Selections(const TraceCapture& trace) {
  std::vector<int> selected;
  for (const TraceRecord& r : trace.Of("SendMessageA")) {
    const std::size_t at = r.arguments.find(", LB_SETCURSEL, ");
    if (at != std::string::npos) selected.push_back(std::stoi(r.arguments.substr(at + 16)));
  }
  return selected;
}

// `count` items of a few senders and subjects, so that many repeat; every 17th has no sender.
std::vector<std::string> DrawnLines(unsigned seed, int count) {
  std::vector<std::string> lines;
  unsigned state = seed;
  const auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
  const char* senders[] = {"Ann", "ann", "Bob", "Cy", "Dee"};
  for (int i = 0; i < count; ++i) {
    const std::string sender = next() % 17 == 0 ? "" : senders[next() % 5];
    lines.push_back(std::to_string(i) + "\t" + sender + "\tsubject " + std::to_string(next() % 4));
  }
  return lines;
}

struct ScanCase {
  const char* name;
  std::vector<std::string> lines;
};

std::vector<ScanCase> ScanCases() {
  return {
      {"no duplicates", {"1\tAnn\ta", "2\tBob\tb", "3\tCy\tc"}},
      {"all the same", {"1\tAnn\ta", "1\tAnn\ta", "1\tAnn\ta", "1\tAnn\ta"}},
      {"interleaved", {"1\tAnn\ta", "2\tBob\tb", "3\tAnn\ta", "4\tBob\tb", "5\tAnn\ta"}},
      {"after an item without a sender", {"1\tAnn\ta", "2\t\tb", "3\tAnn\ta", "4\tCy\tc"}},
      {"subjects differ in case", {"1\tAnn\ta", "2\tAnn\tA", "3\tANN\ta"}},
      {"items without two tabs", {"plain", "plain", "one\ttab", "one\ttab", "1\tAnn\ta"}},
      {"drawn, 60 items", DrawnLines(7, 60)},
      {"drawn, 150 items", DrawnLines(11, 150)},
  };
}

// Every scan, on every list of the table, removes the items the pairwise scan removes, at the
// same positions and in the same order, with one press for each.
TEST_F(MailboxTest, TheScansActOnTheClientAsThePairwiseScansDo) {
  struct Scan {
    const char* name;
    const ListUnderTest* list;
    void (*run)(Form& form);
    std::vector<int> (*model)(const std::vector<std::string>& lines);
  };
  const Scan scans[] = {
      {"RemoveDuplicateMail", &kPage1, [](Form& form) { RemoveDuplicateMail(form, true); },
       [](const std::vector<std::string>& l) { return PairwiseDuplicateRemovals(l, 1); }},
      {"RemoveDuplicateSavedMail", &kSaved,
       [](Form& form) { RemoveDuplicateSavedMail(form, false); },
       [](const std::vector<std::string>& l) { return PairwiseDuplicateRemovals(l, 2); }},
      {"RemoveMatchingMail", &kPage1, [](Form&) { RemoveMatchingMail("ANN"); },
       [](const std::vector<std::string>& l) { return PairwiseFieldRemovals(l, "ANN", true); }},
      {"RemoveNonMatchingMail", &kPage1, [](Form&) { RemoveNonMatchingMail("ann"); },
       [](const std::vector<std::string>& l) { return PairwiseFieldRemovals(l, "ann", false); }},
  };
  for (const Scan& scan : scans) {
    for (const ScanCase& c : ScanCases()) {
      SCOPED_TRACE(std::string(scan.name) + ", " + c.name);
      Start(With(*scan.list, c.lines));
      const std::vector<int> expected = scan.model(c.lines);
      std::vector<std::string> left = c.lines;
      std::vector<std::string> removed_lines;
      for (int at : expected) {
        removed_lines.push_back(left[at]);
        left.erase(left.begin() + at);
      }
      CaptionLog form("idle");
      TraceCapture trace;
      scan.run(form);
      EXPECT_EQ(Selections(trace), expected);
      EXPECT_EQ(Presses(trace, RemoveIcon(*scan.list)), static_cast<int>(expected.size()));
      std::vector<std::string> client_removed;
      for (const RemovedMailRecord& r : client().removed_mail()) {
        client_removed.push_back(AnsiToUtf8(r.line));
      }
      EXPECT_EQ(client_removed, removed_lines);
      EXPECT_EQ(Lines(*scan.list), left);
      EXPECT_EQ(form.Caption(), "idle");
    }
  }
}

// Mail that comes while a scan runs, and an item the user removes meanwhile, make the list
// differ from what the scan read: it reads the list again, and ends with none of what it
// removes left in the list, and every item it keeps still there.
TEST_F(MailboxTest, AScanReadsTheListAgainWhenItChangesUnderIt) {
  struct Case {
    const char* name;
    void (*run)(Form& form);
    // What no item of the list may be once the scan has ended, given the items before it.
    bool (*goes)(const std::vector<std::string>& before, const std::string& item);
  };
  const Case cases[] = {
      {"RemoveDuplicateMail", [](Form& form) { RemoveDuplicateMail(form, true); },
       [](const std::vector<std::string>& before, const std::string& item) {
         for (const std::string& earlier : before) {
           if (&earlier == &item) return false;
           if (MailField2(earlier) == MailField2(item) && MailField3(earlier) == MailField3(item)) {
             return true;
           }
         }
         return false;
       }},
      {"RemoveMatchingMail", [](Form&) { RemoveMatchingMail("ann"); },
       [](const std::vector<std::string>&, const std::string& item) {
         return Lowered(MailField2(item).value_or("")) == "ann";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(With(kPage1, {"1\tAnn\ta", "2\tBob\tb", "3\tAnn\ta", "4\tCy\tc", "5\tAnn\ta"}));
    int removals = 0;
    const int observer = client().AddObserver([&](const ClientEvent& event) {
      if (event.kind != ClientEvent::Kind::kRemovedMail) return;
      ++removals;
      if (removals == 1) client().AddMail(1, {"6\tAnn\ta", "text"});
      if (removals == 1) client().AddMail(1, {"7\tBob\tb", "text"});
    });
    CaptionLog form("idle");
    c.run(form);
    client().RemoveObserver(observer);
    const std::vector<std::string> left = Lines(kPage1);
    for (const std::string& item : left) EXPECT_FALSE(c.goes(left, item)) << item;
    EXPECT_GE(removals, 3);
    for (const char* kept : {"2\tBob\tb", "4\tCy\tc"}) {
      EXPECT_NE(std::find(left.begin(), left.end(), kept), left.end()) << kept;
    }
  }
}

}  // namespace
}  // namespace idle
