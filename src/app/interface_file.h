#pragma once

#include <memory>

#include "app/lock_screen_elements.h"
#include "app/preferences_interface.h"
#include "platform/menu.h"
#include "platform/platform.h"
#include "platform/view.h"
#include "platform/window.h"

namespace sg {

// What the controls of the interface send.
class InterfaceActions {
 public:
  virtual ~InterfaceActions() = default;
  virtual void passwordEntered(TextField& sender) = 0;
  virtual void saveNewPassword() = 0;
  virtual void lock() = 0;
  virtual void openPreferences() = 0;
  virtual void openAbout() = 0;
  virtual void openHelp() = 0;
  virtual void openUsersSite() = 0;
  virtual void quit() = 0;
  virtual void shutDownScript() = 0;
  virtual void cancelShutDown() = 0;
};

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

// Builds them, each control wired to its action.
Outlets loadInterface(Platform& platform, InterfaceActions& actions);

}  // namespace sg
