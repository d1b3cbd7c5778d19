// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/platform.h"
#include "shared/outlets.h"
#include "shared/settings.h"
#include "shared/settings_store.h"
#include "shared/unlock_sequence.h"

namespace sg {

// Setting the password: the first-run setup window, the change on the
// preferences, the choice between ordered and order-free matching, and
// whether the account's password unlocks too.
class PasswordSetup {
 public:
  PasswordSetup(Platform& platform, Settings& settings, SettingsStore& store, Outlets& outlets,
                UnlockSequence& sequence)
      : platform_(platform), settings_(settings), store_(store), outlets_(outlets), sequence_(sequence) {}

  void saveNewPassword();
  void alertDidEnd(int returnCode);
  void savePassword();
  void closePreferences(const std::string& text);
  void securityLevel();
  void toggleAccountPassword();

 private:
  // Replaces the sequence at once and stores it; false when the file could
  // not be written.
  bool rebuildAndSave(const std::string& text);
  void confirmSaved(bool stored);
  void finishSetup(const std::string& text);

  Platform& platform_;
  Settings& settings_;
  SettingsStore& store_;
  Outlets& outlets_;
  UnlockSequence& sequence_;
};

}  // namespace sg
