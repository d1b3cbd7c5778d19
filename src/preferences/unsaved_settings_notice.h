// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "lock/lock_cycle_listener.h"
#include "platform/services/dialogs.h"
#include "platform/services/locale.h"
#include "platform/window.h"
#include "shared/lock_state.h"
#include "shared/settings_store.h"

namespace sg {

// Tells the user on the preferences window that the settings could not be
// saved: once for each run of failed writes, as the store tells it, when
// the window is up and the lock screen is not; a failure meanwhile waits
// for the window, and a good write takes back what has not been told.
class UnsavedSettingsNotice : public SettingsStore::Observer, public LockCycleListener {
 public:
  UnsavedSettingsNotice(Dialogs& dialogs, const Locale& locale, const LockState& state, Window& preferences)
      : dialogs_(dialogs), locale_(locale), state_(state), preferences_(preferences) {}

  void settingsNotSaved(const std::string& reason) override;
  void settingsSaved() override { due_.reset(); }
  // The preferences window has been brought up, or the lock screen is
  // going down in front of it.
  void preferencesShown();
  void lockScreenGone() override { preferencesShown(); }

 private:
  Dialogs& dialogs_;
  const Locale& locale_;
  const LockState& state_;
  Window& preferences_;
  // The reason not told yet.
  std::optional<std::string> due_;
};

}  // namespace sg
