// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// The padlock over the background: one of the five images of ours, or a
// picture of the user's. It shows from the next lock on.
class LockImageChoice {
 public:
  LockImageChoice(Platform& platform, Settings& settings, SettingsStore& store, LockScreenElements& elements,
                  PreferencesOutlets& outlets)
      : platform_(platform), settings_(settings), store_(store), elements_(elements), outlets_(outlets) {}

  void redLock() { chooseDefault(0); }
  void blueLock() { chooseDefault(1); }
  void blackLock() { chooseDefault(2); }
  void whiteMinimalLockImage() { chooseNamed(3, "lockminimalwhite"); }
  void blackMinimalLockImage() { chooseNamed(4, "lockminimal"); }
  void customLockImage();
  // Shows the image of types 0 to 2.
  void defaultLockImage();

 private:
  void chooseDefault(int type);
  void chooseNamed(int type, const char* image);
  void customChosen(int result, const std::string& url);
  void setType(int type);

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  LockScreenElements& elements_;
  PreferencesOutlets& outlets_;
};

}  // namespace sg
