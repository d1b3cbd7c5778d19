// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "platform/view.h"
#include "shared/outlets.h"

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

// Builds the windows and controls of our own screens, each control wired
// to its action.
Outlets loadInterface(Platform& platform, InterfaceActions& actions);

}  // namespace sg
