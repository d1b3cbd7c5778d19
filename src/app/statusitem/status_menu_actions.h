#pragma once

#include <string>

#include "app/interface_file.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

class HotKey;

// What the status menu's items do besides locking.
class StatusMenuActions {
 public:
  // Our users' pages; the scheme and the path are fixed.
  static constexpr const char* kUsersSiteHost = "stillgate.org";

  StatusMenuActions(Platform& platform, const LockState& state, Outlets& outlets, const HotKey& hotKey)
      : platform_(platform), state_(state), outlets_(outlets), hotKey_(hotKey) {}

  void openAbout();
  void openHelp();
  void openUsersSite();
  static std::string usersSiteURL();
  // Never while the lock screen is up: quitting would open the desktop.
  void quit();

 private:
  Platform& platform_;
  const LockState& state_;
  Outlets& outlets_;
  const HotKey& hotKey_;
};

}  // namespace sg
