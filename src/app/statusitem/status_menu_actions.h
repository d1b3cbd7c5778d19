#pragma once

#include <string>

namespace sg {

class AppDelegate;

// What the status menu's items do besides locking.
class StatusMenuActions {
 public:
  // Our users' pages; the scheme and the path are fixed.
  static constexpr const char* kUsersSiteHost = "stillgate.org";

  explicit StatusMenuActions(AppDelegate& delegate) : delegate_(delegate) {}

  void controlClicked();
  void openAbout();
  void openHelp();
  void openUsersSite();
  static std::string usersSiteURL();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
