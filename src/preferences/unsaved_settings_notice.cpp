// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/unsaved_settings_notice.h"

#include "platform/translatable.h"

namespace sg {

void UnsavedSettingsNotice::settingsNotSaved(const std::string& reason) {
  due_ = reason;
  // Nothing of ours comes over the lock screen; the unlock tells it.
  if (!state_.lockActive) preferencesShown();
}

void UnsavedSettingsNotice::preferencesShown() {
  if (!due_ || !preferences_.isVisible()) return;
  // The reason is the system's, put in where the translation has it.
  const std::string message =
      placed(locale_.translated(SG_TR("Stillgate",
                                      "Your settings could not be saved: %1. Your changes apply "
                                      "until Stillgate quits, and are saved with the next change "
                                      "that can be written.")),
             *due_);
  due_.reset();
  dialogs_.sheet(preferences_, message, {SG_TR("Stillgate", "OK")}, [](int) {});
}

}  // namespace sg
