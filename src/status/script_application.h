#pragma once

#include "platform/services.h"

namespace sg {

class AppDelegate;

// The scripting interface: `mail` takes the unread count, writing 1 to
// `lock` locks the screen.
class ScriptApplication : public ScriptingHandler {
 public:
  explicit ScriptApplication(AppDelegate& delegate) : delegate_(delegate) {}

  int mail() override { return 1; }
  void setMail(int value) override;
  int lock() override { return 1; }
  void setLock(int value) override;

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
