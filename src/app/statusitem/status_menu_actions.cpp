#include "app/statusitem/status_menu_actions.h"

#include "preferences/hot_key.h"

namespace sg {

void StatusMenuActions::openAbout() { outlets_.about->makeKeyAndOrderFront(); }

void StatusMenuActions::openHelp() {
  outlets_.helpShortcut->setStringValue(hotKey_.helpText());
  outlets_.help->makeKeyAndOrderFront();
}

void StatusMenuActions::openUsersSite() { workspace_.openURL(usersSiteURL()); }

std::string StatusMenuActions::usersSiteURL() { return std::string("http://") + kUsersSiteHost + "/Users"; }

}  // namespace sg
