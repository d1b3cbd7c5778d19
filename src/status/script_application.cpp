// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/script_application.h"

#include "lock/lock_controller.h"
#include "status/mail_indicator.h"
#include "statusitem/status_menu_actions.h"

namespace sg {

// Hands scripting requests on to the mail indicator, the lock controller and the menu actions; a
// refusal is answered with its reason as text, and an empty answer means that there was none.
void ScriptApplication::setMail(int value) { mail_.setMail(value); }

std::string ScriptApplication::setLock(int value) {
  // Other values ask for nothing, so they get the empty answer too and do not unlock.
  if (value != 1) return {};
  switch (lock_.lock()) {
    case LockRefusal::none:
      break;
    case LockRefusal::noPassword:
      return "no password has been chosen yet; Stillgate's setup window asks for one";
    case LockRefusal::unreadablePassword:
      return "the password file could not be read; Stillgate's setup window asks for a new password";
  }
  return {};
}

bool ScriptApplication::locked() { return lock_.isLockComplete(); }

std::string ScriptApplication::showPreferences() {
  if (menuActions_.openPreferences()) return {};
  return "the screen is locked; nothing opens over the lock screen";
}

}  // namespace sg
