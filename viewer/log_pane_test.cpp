#include "viewer/log_pane.h"

#include <gtest/gtest.h>

namespace idle {
namespace {

TEST(LogRowText, OneLineWithTheTimeAndWhatCame) {
  ClientEvent dialog;
  dialog.kind = ClientEvent::Kind::kDialog;
  dialog.time = 12.34;
  dialog.text = "Ann is not\r\ncurrently signed on.";
  EXPECT_EQ(LogRowText(dialog).toStdString(), "12.3  dialog: Ann is not  currently signed on.");
  ClientEvent chat;
  chat.room = "Lobby";
  chat.who = "Ren\xE9";
  chat.text = "100% %1 sure";
  EXPECT_EQ(LogRowText(chat).toStdString(), "0.0  chat in Lobby  Ren\xC3\xA9: 100% %1 sure");
  ClientEvent refused;
  refused.kind = ClientEvent::Kind::kRoomEntry;
  refused.how = "2-2-";
  refused.text = "Full House";
  EXPECT_EQ(LogRowText(refused).toStdString(), "0.0  room link 2-2-Full House: no room");
}

}  // namespace
}  // namespace idle
