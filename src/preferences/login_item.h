// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/login_items.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

// The "open at login" option: the user's choice, stored, and the desktop's
// list of programs started at login made to follow it.
class LoginItem {
 public:
  LoginItem(LoginItems& items, Settings& settings, SettingsStore& store)
      : items_(items), settings_(settings), store_(store) {}

  void toggleOpenOnLogin();

 private:
  LoginItems& items_;
  Settings& settings_;
  SettingsStore& store_;
};

}  // namespace sg
