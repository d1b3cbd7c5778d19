// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace sg {

// Notices of the desktop session.
class SystemNotifications {
 public:
  virtual ~SystemNotifications() = default;
  // Another screen locker of the session has engaged.
  virtual void observeScreenIsLocked(std::function<void()> observer) = 0;
  // The session is asked to lock, as by the login manager.
  virtual void observeLockRequested(std::function<void()> observer) = 0;
  // The machine is about to sleep; it waits a moment for what the observer
  // puts on screen.
  virtual void observeWillSleep(std::function<void()> observer) = 0;
  virtual void observeDidWake(std::function<void()> observer) = 0;
};

}  // namespace sg
