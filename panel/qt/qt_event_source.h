#pragma once
// Qt's events as a source of the program's event pump: DoEvents runs Qt's pending events, and a
// wait on the real clock blocks in Qt's event dispatcher until an event arrives, the time is up
// or another thread wakes the pump, so the program sleeps instead of spinning and still answers
// the display at once. Registers itself with the installed pump for its lifetime; needs a
// QCoreApplication, and is made on the thread that runs it.

#include "idle/platform/event_pump.h"

class QThread;

namespace idle {

class QtEventSource : public EventSource {
 public:
  QtEventSource();
  ~QtEventSource() override;
  QtEventSource(const QtEventSource&) = delete;
  QtEventSource& operator=(const QtEventSource&) = delete;

  bool RunPending() override;
  // Qt 6 cannot tell whether events wait without running them; a wait hands the time to
  // BlockFor instead, which runs what is there at once.
  bool HasPending() const override { return false; }
  bool CanBlock() const override { return true; }
  void BlockFor(double real_seconds) override;
  void WakeUp() override;

 private:
  QThread* thread_;
};

// Lets the program's events run until `done` holds or the program ends: the loop of a modal box
// or of a move by the mouse, which must keep the client and the display alive meanwhile.
template <typename Done>
void PumpUntil(Done done);

}  // namespace idle

#include "idle/platform/clock.h"

namespace idle {

template <typename Done>
void PumpUntil(Done done) {
  while (!done() && !ProgramEnding()) {
    DoEvents();
    if (done() || ProgramEnding()) break;
    WaitUntil(ProgramClock().Now() + 60);
  }
}

}  // namespace idle
