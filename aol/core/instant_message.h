#pragma once
// Instant messages, driven through the client's windows. The waits of each operation share one
// budget, the process-wide bound (ClientOperation); once it runs out the operation ends with
// nothing further sent and the empty result. The client's "America Online" dialog that answers
// a send or a question is the one that came after it: a dialog that stood open before the
// operation began is the user's, and is never read, pressed or taken for the answer.

#include <string>

#include "idle/platform/types.h"

namespace idle {

void SendInstantMessage(const std::string& recipient, const std::string& text);
void ImsOn();
void ImsOff();
void ImsOnFor(const std::string& screen_name);
void ImsOffFor(const std::string& screen_name);
// True when the client answers that `screen_name` "is online and able to receive" messages.
bool IsOnline(const std::string& screen_name);

// A received message's window: an "AOL Child" whose caption has its first "Instant Message" at
// character 1, 2 or 3; 0 when none.
Hwnd FindImWindow();
std::string GetImText();
std::string GetImLastMessage();
std::string GetImSender();
void ImRespond(const std::string& reply);

}  // namespace idle
