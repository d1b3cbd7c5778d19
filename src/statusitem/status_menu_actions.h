// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/platform.h"
#include "shared/lock_state.h"
#include "shared/outlets.h"

namespace sg {

class HotKey;
class LockController;
class PreferencesWindow;

// What the status menu's items do besides locking.
class StatusMenuActions {
 public:
  // Our users' pages; the scheme and the path are fixed.
  static constexpr const char* kUsersSiteHost = "stillgate.org";

  StatusMenuActions(Platform& platform, const LockState& state, const LockController& lock, Outlets& outlets,
                    const HotKey& hotKey, PreferencesWindow& preferences)
      : platform_(platform),
        state_(state),
        lock_(lock),
        outlets_(outlets),
        hotKey_(hotKey),
        preferences_(preferences) {}

  // Whoever asks (the menu, the command line): never while the screen is
  // locked, for nothing of ours shows over the lock screen. Answers
  // whether they opened.
  bool openPreferences();
  void openAbout();
  void openHelp();
  void openUsersSite();
  static std::string usersSiteURL();
  // Never while the lock screen is up: quitting would open the desktop.
  void quit();

 private:
  Platform& platform_;
  const LockState& state_;
  const LockController& lock_;
  Outlets& outlets_;
  const HotKey& hotKey_;
  PreferencesWindow& preferences_;
};

}  // namespace sg
