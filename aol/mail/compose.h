#pragma once
// Writing and sending mail through the client's compose windows. A compose window is an
// "AOL Child" with three "_AOL_Edit" boxes (the address line, which takes screen names
// separated by ", ", a line never written, and the subject), a "RICHCNTL" (the message), an
// "_AOL_Combobox", an "_AOL_Fontcombo" and at least fourteen "_AOL_Icon"s. A new one is "Write
// Mail" (its fourteenth icon sends); an open mail's seventh icon opens one with the "Send Now"
// static (its twelfth icon sends).
//
// The operations that wait for the client (WriteMail, SendFromOpenMail, CheckScreenName,
// CloseMailWindows) share one bound each (aol/core/wait.h); once it runs out they end with
// nothing more sent and their empty result. A compose window, "Error" report or question that
// stood open before an operation began is the user's: the operation waits for its own and never
// writes into, reads or closes another.

#include <string>

#include "idle/platform/types.h"

namespace idle {

// Opens a new "Write Mail" window with the toolbar's second icon, waits until it is ready, puts
// in the address line, the subject and the message, and presses send; nothing waits for the
// mail to go.
void WriteMail(const std::string& address, const std::string& subject, const std::string& message);

// From the open mail (FindOpenMail), opens its "Send Now" window, waits until it is ready, puts
// in the address line and the message (with `drop_subject_start`, the subject loses its first
// five characters; a shorter one is left empty), and presses send about once a second until the
// window goes or the client opens an "Error" report. Once the window has gone, the open mail is
// closed; after an "Error" report both stay. Nothing without an open mail.
void SendFromOpenMail(const std::string& address, const std::string& message,
                      bool drop_subject_start);

// Whether the client takes `screen_name` as an address: writes to "*, " and the name (the
// subject "You alive?", the message "=)"), waits for the client's "Error" report, which "*"
// always brings, and gives true when the report does not name the screen name (spaces and letter
// case aside). Then it closes the report and the mail, answering "&No" to the client's question.
// The empty name counts as named. False when the client does not answer within the bound.
bool CheckScreenName(const std::string& screen_name);

// The first "AOL Child" of the client's MDI area with exactly one "RICHCNTL" and neither an
// "_AOL_Combobox" nor an "_AOL_FontCombo": an open mail, never a chat room or a compose window.
Hwnd FindOpenMail();

// The first "AOL Child" of the client's MDI area with an "_AOL_Static" captioned "Send Now".
Hwnd FindSendNowWindow();

// Closes the "Send Now" window and the open mail, again and again with events running, until
// neither is found. Against a client that keeps them open, or keeps opening more, the bound
// ends it.
void CloseMailWindows();

}  // namespace idle
