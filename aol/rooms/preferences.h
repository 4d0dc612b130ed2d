#pragma once
// The client's settings windows: its mail preferences, and whether the user may set parental
// controls.

#include "idle/platform/types.h"

namespace idle {

// The link that opens the client's "Parental Controls" window.
inline constexpr char kParentalControlsLink[] = "aol://4344:1580.prntcon.12263709.564517913";

// Opens the client's "Preferences" window (the toolbar's sixth icon: Down three times, Return),
// presses its third icon about once a second until the "Mail Preferences" dialog is there,
// pausing a second after each press (after the one that brings it up too), then clears the
// dialog's first and sixth check boxes, sends -1 (true) to the second, leaves the third to
// fifth as they are, presses the dialog's first icon and closes the "Preferences" window.
// Every wait ends at the process-wide bound, one budget for the operation (the pauses between
// the presses count, being part of the wait for the dialog); then nothing further goes to the
// client.
void SetMailPreferences();

// Opens the client's "Parental Controls" window through its link, clicks the window's first
// icon about once a second until an "_AOL_Modal" dialog has come up with a heading (its first
// "_AOL_Static" not empty), closes the dialog and then the window, and gives true when the
// heading, without its line feeds and carriage returns, is "Set Parental Controls" exactly.
// Every wait ends at the process-wide bound, one budget for the operation; then the result is
// false and nothing further goes to the client.
Truth CheckParentalControls();

}  // namespace idle
