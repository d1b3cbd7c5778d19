// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/lock_on_wake_option.h"

#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
constexpr int kGoBack = 1001;
constexpr const char* kWarning =
    SG_TR("Stillgate",
          "If your desktop is set to lock the screen with its own locker on wake, Stillgate will not be "
          "activated.  Please make sure this is disabled in your desktop's settings before continuing.");
}  // namespace

void LockOnWakeOption::toggleLockOnWake() {
  settings_.lockOnWakeVariable = !settings_.lockOnWakeVariable;
  if (settings_.lockOnWakeVariable)
    platform_.dialogs().sheet(*outlets_.preferences, kWarning,
                              {SG_TR("Stillgate", "Continue"), SG_TR("Stillgate", "Go Back")},
                              [this](int returnCode) { lockOnWakeAlertDidEnd(returnCode); });
  // Stored before the answer: closing the window unanswered keeps it on.
  store_.writeKey(keys::lockOnWake, settings_.lockOnWakeVariable);
}

// Any code but Go Back keeps the option on. Going back must reset memory, check box and file
// together, as all three already say on.
void LockOnWakeOption::lockOnWakeAlertDidEnd(int returnCode) {
  if (returnCode != kGoBack) return;
  settings_.lockOnWakeVariable = false;
  outlets_.lockOnWake->setState(false);
  store_.writeKey(keys::lockOnWake, false);
}

}  // namespace sg
