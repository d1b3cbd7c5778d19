// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/virtual_run_loop.h"

#include <algorithm>

namespace sg::test {

// Fires scheduled actions on a simulated clock. schedule() queues a timer with an absolute due
// time; advance() repeatedly takes the earliest, moves now_ to it and runs its action. Callers
// share the timer objects, so invalidate() only clears a flag and advance() drops the entry later.
class VirtualRunLoop::VirtualTimer : public Timer {
 public:
  VirtualTimer(double interval, bool repeats, std::function<void()> action, double due,
               std::uint64_t sequence)
      : interval_(interval), repeats_(repeats), action_(std::move(action)), due_(due), sequence_(sequence) {}

  void invalidate() override { valid_ = false; }
  bool isValid() const override { return valid_; }
  double interval() const override { return interval_; }
  bool repeats() const override { return repeats_; }

  double interval_;
  bool repeats_;
  std::function<void()> action_;
  double due_;
  std::uint64_t sequence_;
  bool valid_ = true;
};

TimerPtr VirtualRunLoop::schedule(double seconds, bool repeats, std::function<void()> action) {
  // A repeating timer of no interval would fire forever within one instant.
  const double interval = repeats ? std::max(seconds, 1e-4) : std::max(seconds, 0.0);
  auto timer =
      std::make_shared<VirtualTimer>(interval, repeats, std::move(action), now_ + interval, nextSequence_++);
  timers_.push_back(timer);
  return timer;
}

void VirtualRunLoop::advance(double seconds) {
  const double end = now_ + seconds;
  for (;;) {
    // Repeated on every pass, since the previous action may have invalidated or scheduled timers.
    std::erase_if(timers_, [](const auto& t) { return !t->valid_; });
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
      return a->due_ != b->due_ ? a->due_ < b->due_ : a->sequence_ < b->sequence_;
    });
    // A tolerance so that sums of decimal delays land on time.
    if (next == timers_.end() || (*next)->due_ > end + 1e-9) break;
    auto timer = *next;
    now_ = std::max(now_, timer->due_);
    // Rearming comes before the action, so the action can still cancel its own timer. With
    // interval 1 set at 1000, advance(2.5) fires at 1001 and 1002, then stops at 1002.5.
    if (timer->repeats_) {
      timer->due_ += timer->interval_;
      // A fresh number queues it behind timers already waiting for the same instant.
      timer->sequence_ = nextSequence_++;
    } else {
      timer->valid_ = false;
    }
    auto action = timer->action_;
    action();
  }
  // An action that itself calls advance() may have moved the clock beyond end.
  now_ = std::max(now_, end);
}

std::vector<TimerPtr> VirtualRunLoop::validTimers() const {
  std::vector<TimerPtr> valid;
  for (const auto& t : timers_)
    if (t->valid_) valid.push_back(t);
  return valid;
}

}  // namespace sg::test
