// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "appearance/background_state.h"
#include "platform/platform.h"
#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

class BackgroundComposer;

// What lies behind the padlock: the desktop picture, linen, a picture of
// the user's, or nothing. A new choice is built before the next lock.
class BackgroundChoice {
 public:
  BackgroundChoice(Platform& platform, Settings& settings, SettingsStore& store, BackgroundState& background,
                   BackgroundComposer& composer, PreferencesOutlets& outlets)
      : platform_(platform),
        settings_(settings),
        store_(store),
        background_(background),
        composer_(composer),
        outlets_(outlets) {}

  void desktopBackground() { choose(0); }
  void brushedMetal() { choose(1); }
  void customBackgroundImage();
  void clearBackground() { choose(3); }

 private:
  void choose(int type);
  void customChosen(int result, const std::string& url);
  void backToStored();

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  BackgroundState& background_;
  BackgroundComposer& composer_;
  PreferencesOutlets& outlets_;
};

}  // namespace sg
