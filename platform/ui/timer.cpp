#include "platform/ui/timer.h"

#include <QTimerEvent>

namespace platform::ui {

Timer::Timer(QObject* parent) : QObject(parent) { Restart(); }

void Timer::SetInterval(int milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Restart();
}

void Timer::Elapse() {
  if (!enabled_) return;
  Restart();
  if (OnTimer) OnTimer();
}

void Timer::timerEvent(QTimerEvent* event) {
  if (event->timerId() == timer_.timerId()) {
    Elapse();
  } else {
    QObject::timerEvent(event);
  }
}

// An interval of 0 or less never fires, as with the form library.
void Timer::Restart() {
  if (enabled_ && interval_ > 0) {
    timer_.start(interval_, Qt::PreciseTimer, this);
  } else {
    timer_.stop();
  }
}

}  // namespace platform::ui
