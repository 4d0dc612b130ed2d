#pragma once
// The program on Windows: the panel on user32 beside the real client, on the real platform (its
// window, process, file, profile and sound functions), the real clock, and the thread's message
// queue as the event pump's source, in the system's code page. The program ends when the panel
// unloads ("exit"), its window is closed or its thread gets WM_QUIT: the pump ends, every handler
// still suspended in a wait (a running idle mode) returns by its usual path and posts nothing
// more, and the run returns.

namespace idle {

// Shows the panel and runs the program's events until it ends. Gives the exit status: 0, or the
// code that came with WM_QUIT.
int RunWin32App();

}  // namespace idle
