// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/menu.h"
#include "platform/view.h"
#include "platform/window.h"
#include "shared/lock_screen_elements.h"
#include "shared/preferences_outlets.h"

namespace sg {

// The windows and controls of our own screens, as an interface file would
// hold them.
struct Outlets {
  LockScreenElements lockScreen;

  // The first-run password setup.
  WindowPtr setPassword;
  std::shared_ptr<TextField> firstPassword;
  std::shared_ptr<TextField> firstPasswordConfirm;

  // The status menu; the delayed-lock submenu hangs from lockoutItem.
  MenuPtr statusMenu;
  MenuItemPtr lockoutItem;
  WindowPtr help;
  // The help's line on the keyboard shortcut, filled in as it is opened.
  std::shared_ptr<TextField> helpShortcut;
  WindowPtr about;

  PreferencesOutlets preferences;
  // Opens the preferences window.
  MenuItemPtr preferencesItem;
};

}  // namespace sg
