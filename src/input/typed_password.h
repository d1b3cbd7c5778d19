// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lock/lock_cycle_listener.h"
#include "platform/services/account_password.h"
#include "platform/services/log.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"
#include "shared/unlock_sequence.h"

namespace sg {

class LockController;
class CircuitWindow;

// The password typed into the lock screen's masked field: the unlock
// sequence, or with the option on also the account's own password, which
// the platform checks while the lock screen goes on.
class TypedPassword : public LockCycleListener {
 public:
  struct Checks {
    AccountPassword& accountPassword;
    Log& log;
  };
  TypedPassword(const Settings& settings, const LockState& state, LockScreenElements& elements,
                UnlockSequence& sequence, LockController& lock, const CircuitWindow& circuit, Checks checks)
      : settings_(settings),
        state_(state),
        elements_(elements),
        sequence_(sequence),
        lock_(lock),
        circuit_(circuit),
        checks_(checks) {}

  void passwordEntered(TextField& field);

  // A check under way has no lock left to open.
  void unlocked() override;

 private:
  void checkAccountPassword(TextField& field);
  void accountPasswordAnswered(const AccountPasswordAnswer& answer);
  void setChecking(bool checking);
  // Only over the circuit window, which lies under the lock window when
  // an unlock transition is chosen; without it the shake would uncover the
  // desktop.
  void shakeWindow();

  const Settings& settings_;
  const LockState& state_;
  LockScreenElements& elements_;
  UnlockSequence& sequence_;
  LockController& lock_;
  const CircuitWindow& circuit_;
  Checks checks_;
  bool checking_ = false;
  // Return was pressed again while a check ran: the field is taken once
  // the answer is in.
  TextField* waiting_ = nullptr;
  // An error of the system's is logged once, until a check gets through.
  bool errorLogged_ = false;
};

}  // namespace sg
