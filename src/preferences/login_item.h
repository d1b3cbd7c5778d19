#pragma once

#include "app/settings.h"
#include "app/settings_store.h"
#include "platform/services/login_items.h"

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
