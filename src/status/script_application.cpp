#include "status/script_application.h"

#include "app/app_delegate.h"

namespace sg {

void ScriptApplication::setMail(int value) { delegate_.setMail(value); }

void ScriptApplication::setLock(int value) {
  if (value == 1) delegate_.lockAppleScript();
}

}  // namespace sg
