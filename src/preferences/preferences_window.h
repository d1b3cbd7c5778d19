// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/platform.h"
#include "preferences/unsaved_settings_notice.h"
#include "shared/preferences_outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// The window through which every option is set: it opens filled from the
// settings in memory, on the General tab, and fits each tab's view.
class PreferencesWindow {
 public:
  PreferencesWindow(Platform& platform, const Settings& settings, const SettingsStore& store,
                    UnsavedSettingsNotice& unsavedNotice, PreferencesOutlets& outlets);

  void openPreferences();
  void generalPressed();
  void imagesPressed();
  void animationsPressed();
  void passwordPressed();
  void shortcutsPressed();
  void remoteLockPressed();
  // The window takes the view's size plus the toolbar's allowance, its
  // top edge staying where it is.
  void setPreferencesSize(const View& view);
  Window& window() { return *outlets_.preferences; }

  // How a number shows in a field: at most 7 significant digits, no
  // trailing zeros.
  static std::string numberText(float value);

 private:
  void showTab(const std::string& title, const ViewPtr& view);
  void fillControls();
  void selectModifiers();

  Platform& platform_;
  const Settings& settings_;
  const SettingsStore& store_;
  UnsavedSettingsNotice& unsavedNotice_;
  PreferencesOutlets& outlets_;
};

}  // namespace sg
