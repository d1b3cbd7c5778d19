#include "app/statusitem/status_menu_actions.h"

#include "app/app_delegate.h"

namespace sg {

void StatusMenuActions::controlClicked() {
  delegate_.platform().statusBar().popUpMenu(delegate_.outlets().statusMenu);
}

void StatusMenuActions::openAbout() { delegate_.outlets().about->makeKeyAndOrderFront(); }

void StatusMenuActions::openHelp() {
  auto& o = delegate_.outlets();
  o.helpShortcut->setStringValue(delegate_.shortcutHelpText());
  o.help->makeKeyAndOrderFront();
}

void StatusMenuActions::openUsersSite() { delegate_.platform().workspace().openURL(usersSiteURL()); }

std::string StatusMenuActions::usersSiteURL() { return std::string("http://") + kUsersSiteHost + "/Users"; }

}  // namespace sg
