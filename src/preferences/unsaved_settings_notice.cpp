// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/unsaved_settings_notice.h"

namespace sg {

void UnsavedSettingsNotice::settingsNotSaved(const std::string& reason) {
  due_ = reason;
  // Nothing of ours comes over the lock screen; the unlock tells it.
  if (!state_.lockActive) preferencesShown();
}

void UnsavedSettingsNotice::preferencesShown() {
  if (!due_ || !preferences_.isVisible()) return;
  const std::string message = "Your settings could not be saved: " + *due_ +
                              ". Your changes apply until Stillgate quits, and are saved with the next "
                              "change that can be written.";
  due_.reset();
  dialogs_.sheet(preferences_, message, {"OK"}, [](int) {});
}

}  // namespace sg
