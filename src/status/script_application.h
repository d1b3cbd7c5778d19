// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"

namespace sg {

class MailIndicator;
class LockController;
class StatusMenuActions;

// The scripting interface: `mail` takes the unread count, writing 1 to
// `lock` locks the screen, `Locked` tells whether the lock is complete,
// and the preferences open as from the tray menu, for a desktop without
// a tray.
class ScriptApplication : public ScriptingHandler {
 public:
  ScriptApplication(MailIndicator& mail, LockController& lock, StatusMenuActions& menuActions)
      : mail_(mail), lock_(lock), menuActions_(menuActions) {}

  int mail() override { return 1; }
  void setMail(int value) override;
  int lock() override { return 1; }
  std::string setLock(int value) override;
  bool locked() override;
  std::string showPreferences() override;

 private:
  MailIndicator& mail_;
  LockController& lock_;
  StatusMenuActions& menuActions_;
};

}  // namespace sg
