/*
 * Opens the about and help windows and the users' site, and ends the program unless the lock is
 * active.
 */
#include "app/statusitem/status_menu_actions.h"

#include "preferences/hot_key.h"

namespace sg {

void StatusMenuActions::openAbout() { outlets_.about->makeKeyAndOrderFront(); }

void StatusMenuActions::openHelp() {
  // Asked for again at each opening, before the window shows, so the text is not left from an
  // earlier shortcut.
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
