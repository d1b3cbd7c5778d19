#pragma once

#include "platform/platform.h"

namespace sg {

class MailIndicator;
class LockController;

// The scripting interface: `mail` takes the unread count, writing 1 to
// `lock` locks the screen, and `Locked` tells whether the lock is complete.
class ScriptApplication : public ScriptingHandler {
 public:
  ScriptApplication(MailIndicator& mail, LockController& lock) : mail_(mail), lock_(lock) {}

  int mail() override { return 1; }
  void setMail(int value) override;
  int lock() override { return 1; }
  std::string setLock(int value) override;
  bool locked() override;

 private:
  MailIndicator& mail_;
  LockController& lock_;
};

}  // namespace sg
