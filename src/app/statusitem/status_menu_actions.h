#pragma once

#include <string>

#include "app/interface_file.h"
#include "platform/platform.h"

namespace sg {

class HotKey;

// What the status menu's items do besides locking.
class StatusMenuActions {
 public:
  // Our users' pages; the scheme and the path are fixed.
  static constexpr const char* kUsersSiteHost = "stillgate.org";

  StatusMenuActions(Workspace& workspace, Outlets& outlets, const HotKey& hotKey)
      : workspace_(workspace), outlets_(outlets), hotKey_(hotKey) {}

  void openAbout();
  void openHelp();
  void openUsersSite();
  static std::string usersSiteURL();

 private:
  Workspace& workspace_;
  Outlets& outlets_;
  const HotKey& hotKey_;
};

}  // namespace sg
