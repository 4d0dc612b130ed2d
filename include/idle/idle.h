#pragma once
// The header a program of its own starts from: the whole library in namespace idle. The
// client's windows from outside (aol/core: the chat room, instant messages, the keyword box,
// waits for windows; aol/rooms: the room's people, room entry, menus, profiles, preferences;
// aol/mail: the mailbox, saved mail, writing mail), text styling for chat (text/), files,
// INI settings and sound (util/), over the platform's calls, clock and event pump (platform/).
// Each family is reachable alone too, as idle/aol/rooms/room_people.h, say.
//
// Linked with idle::idle, a program has the real platform on Windows with no set-up; on Linux
// it has the machine's files, settings and sound, and the window calls need a desktop, which
// the simulated client of <idle/testing.h> gives. Every wait for the client ends at the
// process-wide bound (SetWaitLimit, 30 s by default), and the client's messages run in every
// wait and in DoEvents.

#include "idle/aol/core/chat.h"             // IWYU pragma: export
#include "idle/aol/core/client_tree.h"      // IWYU pragma: export
#include "idle/aol/core/instant_message.h"  // IWYU pragma: export
#include "idle/aol/core/keyword.h"          // IWYU pragma: export
#include "idle/aol/core/wait.h"             // IWYU pragma: export
#include "idle/aol/core/window_ops.h"       // IWYU pragma: export
#include "idle/aol/core/window_tree.h"      // IWYU pragma: export
#include "idle/aol/mail/compose.h"          // IWYU pragma: export
#include "idle/aol/mail/mail_errors.h"      // IWYU pragma: export
#include "idle/aol/mail/mailbox.h"          // IWYU pragma: export
#include "idle/aol/mail/saved_mail.h"       // IWYU pragma: export
#include "idle/aol/rooms/member_profile.h"  // IWYU pragma: export
#include "idle/aol/rooms/menus.h"           // IWYU pragma: export
#include "idle/aol/rooms/preferences.h"     // IWYU pragma: export
#include "idle/aol/rooms/room_entry.h"      // IWYU pragma: export
#include "idle/aol/rooms/room_people.h"     // IWYU pragma: export
#include "idle/platform/api.h"              // IWYU pragma: export
#include "idle/platform/clock.h"            // IWYU pragma: export
#include "idle/platform/codepage.h"         // IWYU pragma: export
#include "idle/platform/event_pump.h"       // IWYU pragma: export
#include "idle/platform/system_api.h"       // IWYU pragma: export
#include "idle/platform/types.h"            // IWYU pragma: export
#include "idle/text/decorations.h"          // IWYU pragma: export
#include "idle/text/text_utils.h"           // IWYU pragma: export
#include "idle/text/utf8.h"                 // IWYU pragma: export
#include "idle/util/files.h"                // IWYU pragma: export
#include "idle/util/settings.h"             // IWYU pragma: export
#include "idle/util/sound.h"                // IWYU pragma: export
