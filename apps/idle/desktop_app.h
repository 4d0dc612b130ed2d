#pragma once
// The program with a display: the panel and, beside it, a window that shows the substitute
// client's windows live, all on the simulated desktop and the real clock.

namespace idle {

int RunDesktopApp(int argc, char** argv);

}  // namespace idle
