// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusitem/status_menu_actions.h"

#include "lock/lock_controller.h"
#include "preferences/hot_key.h"
#include "preferences/preferences_window.h"

namespace sg {

// Carries out the menu's actions, two of which the lock can hold back. The preferences need the
// lock to be neither active nor complete, while quitting looks at the active state alone. Both
// refusals are logged, and the one for the preferences is also returned, so that a caller can pass
// it on.
bool StatusMenuActions::openPreferences() {
  // Also under the guard's covers alone, which a restart can leave up
  // with no lock screen.
  if (state_.lockActive || lock_.isLockComplete()) {
    platform_.log().log("The preferences do not open while the screen is locked.");
    return false;
  }
  preferences_.openPreferences();
  return true;
}

void StatusMenuActions::openAbout() { outlets_.about->makeKeyAndOrderFront(); }

void StatusMenuActions::openHelp() {
  // Set at each opening, before the window comes to the front, so that it shows the hot key's
  // current text.
  outlets_.helpShortcut->setStringValue(hotKey_.helpText());
  outlets_.help->makeKeyAndOrderFront();
}

void StatusMenuActions::openUsersSite() { platform_.workspace().openURL(usersSiteURL()); }

void StatusMenuActions::quit() {
  if (state_.lockActive) {
    platform_.log().log("Stillgate does not quit while the screen is locked.");
    return;
  }
  platform_.terminate();
}

std::string StatusMenuActions::usersSiteURL() { return std::string("http://") + kUsersSiteHost + "/Users"; }

}  // namespace sg
