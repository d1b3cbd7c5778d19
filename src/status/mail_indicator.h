// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "lock/lock_cycle_listener.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"

namespace sg {

// The unread-mail icon: the count arrives through the scripting interface,
// pushed by the mail script that runs every few seconds while locked.
class MailIndicator : public LockCycleListener {
 public:
  MailIndicator(Platform& platform, const Settings& settings, const LockState& state,
                LockScreenElements& elements)
      : platform_(platform), settings_(settings), state_(state), elements_(elements) {}

  // With the mail icon switched on, the mail timer runs while locked, and
  // each lock starts from no count.
  void lockBegan() override;
  void lockScreenBuilt() override;
  void unlocked() override;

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
  LockScreenElements& elements_;
  TimerPtr mailTimer_;
  int mailCount_ = 0;
  // A slow script is not started again before it ends.
  bool scriptRunning_ = false;
  // What the last try could not load, if it could not.
  std::optional<std::string> lastLoadError_;
};

}  // namespace sg
