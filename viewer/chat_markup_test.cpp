#include "idle/viewer/chat_markup.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

namespace idle {
namespace {

TEST(ChatMarkup, RendersThePanelsLinesAsTheClientWould) {
  struct Case {
    const char* name;
    const char* view;
    const char* shown;
    const char* bold;  // the first letter shown in bold (after the sender), or ""
  };
  const Case cases[] = {
      {"bullet and bold",
       "Guest:\t<font face=\"wingdings>L</font><font face=\"tahoma> t<b>o</b>viks",
       "Guest:  \u2639 toviks", "o"},
      {"a stray closing font shows nothing",
       "Guest:\t<font face=\"tahoma> Reason:</font></font> lunch", "Guest:  Reason: lunch", ""},
      {"upper-case tags", "Ann:\t<B>ims</b>on", "Ann:  imson", "i"},
      {"what is no tag stays", "Bob:\ta <3 b <tag> c", "Bob:  a <3 b <tag> c", ""},
      {"lines stay lines", "Ann:\tone\r\nBob:\ttwo", "Ann:  one\nBob:  two", ""},
  };
  for (const Case& c : cases) {
    QTextDocument document;
    document.setHtml(ChatViewToHtml(QString::fromUtf8(c.view)));
    EXPECT_EQ(document.toPlainText().toStdString(), c.shown) << c.name;
    if (*c.bold != '\0') {
      const int at = document.toPlainText().indexOf(QString::fromUtf8(c.bold), 6);
      QTextCursor cursor(&document);
      cursor.setPosition(at + 1);
      EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold) << c.name;
      cursor.setPosition(at);
      EXPECT_NE(cursor.charFormat().fontWeight(), QFont::Bold) << c.name;
    }
  }
}

}  // namespace
}  // namespace idle
