// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/linux_run_loop.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>

namespace sg {

namespace {

// A Qt timer that also takes a call for the next pass as a posted event.
class PassTimer : public QTimer {
 public:
  std::function<void()> onPass;

 protected:
  void customEvent(QEvent*) override {
    if (onPass) onPass();
  }
};

class QtTimer : public Timer, public std::enable_shared_from_this<QtTimer> {
 public:
  QtTimer(double seconds, double realSeconds, bool repeats, std::function<void()> action)
      : interval_(seconds), realInterval_(realSeconds), repeats_(repeats), action_(std::move(action)) {}

  // The last handle may go inside the timer's own signal: leave the QTimer
  // to the event loop.
  ~QtTimer() override {
    if (!timer_) return;
    timer_->stop();
    timer_->disconnect();
    timer_->deleteLater();
  }

  void start() {
    timer_ = new PassTimer;
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(!repeats_);
    const double ms = std::ceil(std::max(0.0, realInterval_) * 1000.0);
    timer_->setInterval(ms > 2147483647.0 ? 2147483647 : int(ms));
    // The timer holds itself through the connection while it can still fire,
    // so that a caller may drop the handle of a one-shot call.
    self_ = shared_from_this();
    QObject::connect(timer_, &QTimer::timeout, [this] { fire(); });
    // A call for the next pass goes ahead of the posted events: a zero timer
    // would wait until every pending window event, paints and flushes of
    // other windows included, has been handled.
    if (ms == 0 && !repeats_) {
      timer_->onPass = [this] { fire(); };
      QCoreApplication::postEvent(timer_, new QEvent(QEvent::User), Qt::HighEventPriority);
    } else {
      timer_->start();
    }
  }

  void invalidate() override {
    if (!valid_) return;
    valid_ = false;
    timer_->stop();
    action_ = nullptr;
    // Releasing the self reference may destroy us; do it after the timer
    // has left its signal emission.
    if (self_) QTimer::singleShot(0, [keep = std::move(self_)] {});
  }

  bool isValid() const override { return valid_; }
  double interval() const override { return interval_; }
  bool repeats() const override { return repeats_; }

 private:
  void fire() {
    if (!valid_) return;
    // The action may invalidate us or drop the last handle to us.
    auto keep = shared_from_this();
    if (!repeats_) valid_ = false;
    auto action = action_;
    if (action) action();
    if (!repeats_ && self_) {
      action_ = nullptr;
      QTimer::singleShot(0, [released = std::move(self_)] {});
    }
  }

  double interval_;
  double realInterval_;
  bool repeats_;
  bool valid_ = true;
  std::function<void()> action_;
  PassTimer* timer_ = nullptr;
  std::shared_ptr<QtTimer> self_;
};

}  // namespace

LinuxRunLoop::LinuxRunLoop(const ShiftedClock& clock)
    : start_(std::chrono::steady_clock::now()), rate_(clock.rate()) {}

double LinuxRunLoop::now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() * rate_;
}

TimerPtr LinuxRunLoop::schedule(double seconds, bool repeats, std::function<void()> action) {
  auto timer = std::make_shared<QtTimer>(seconds, seconds / rate_, repeats, std::move(action));
  timer->start();
  return timer;
}

}  // namespace sg
