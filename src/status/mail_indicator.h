#pragma once

#include <optional>
#include <string>

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

// The unread-mail icon: the count arrives through the scripting interface,
// pushed by the mail script that runs every few seconds while locked.
class MailIndicator {
 public:
  MailIndicator(Platform& platform, const Settings& settings, const LockState& state, LockTimers& timers,
                LockScreenElements& elements)
      : platform_(platform), settings_(settings), state_(state), timers_(timers), elements_(elements) {}

  // The icon without a count, as each lock begins.
  void showMailIcon();
  void setMail(int count);
  // The mail timer's tick; the timer stops itself once the lock is over.
  void updateMail();
  void setMailCount(int count) { mailCount_ = count; }
  int mailCount() const { return mailCount_; }

 private:
  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockTimers& timers_;
  LockScreenElements& elements_;
  int mailCount_ = 0;
  // A slow script is not started again before it ends.
  bool scriptRunning_ = false;
  // What the last try could not load, if it could not.
  std::optional<std::string> lastLoadError_;
};

}  // namespace sg
