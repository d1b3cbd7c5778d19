// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/login_item.h"

#include "shared/settings_keys.h"

namespace sg {

void LoginItem::toggleOpenOnLogin() {
  // The flag is the user's choice, whatever becomes of the list.
  settings_.openAtLogin = !settings_.openAtLogin;
  store_.writeKey(keys::openAtLogin, settings_.openAtLogin);
  const std::string path = items_.applicationPath();
  if (settings_.openAtLogin) {
    // An entry the user made himself stays beside ours.
    items_.insert(path);
    return;
  }
  const auto items = items_.snapshot();
  if (!items) return;
  // Entries for another program, or for a place we were once installed
  // at, are not ours to take.
  for (const auto& item : *items)
    if (item.path && *item.path == path) items_.remove(item);
}

}  // namespace sg
