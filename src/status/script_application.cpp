/*
 * Passes the scripting interface's requests on to the mail icon and the lock controller.
 */
#include "status/script_application.h"

#include "lock/lock_controller.h"
#include "status/mail_indicator.h"

namespace sg {

void ScriptApplication::setMail(int value) { mail_.setMail(value); }

void ScriptApplication::setLock(int value) {
  // Other values are ignored, so writing 0 does not unlock.
  if (value == 1) lock_.lock();
}

bool ScriptApplication::locked() { return lock_.isLockComplete(); }

}  // namespace sg
