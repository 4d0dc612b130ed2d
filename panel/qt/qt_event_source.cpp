#include "idle/panel/qt/qt_event_source.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace idle {

QtEventSource::QtEventSource() : thread_(QThread::currentThread()) { AddEventSource(this); }

QtEventSource::~QtEventSource() { RemoveEventSource(this); }

bool QtEventSource::RunPending() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return false;
  QCoreApplication::sendPostedEvents();
  return dispatcher->processEvents(QEventLoop::AllEvents);
}

void QtEventSource::BlockFor(double real_seconds) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || real_seconds <= 0) return;
  // The timer only ends the wait; whatever event comes first ends it too (the pump tests its
  // deadline again), and what arrived is run here at once.
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  const double ms = std::ceil(real_seconds * 1000.0);
  wake.start(ms > 2e9 ? 2000000000 : static_cast<int>(ms));
  dispatcher->processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventSource::WakeUp() {
  // The dispatcher of the thread that runs the pump, not the caller's.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread_)) {
    dispatcher->wakeUp();
  }
}

}  // namespace idle
