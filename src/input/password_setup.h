#pragma once

#include <string>

namespace sg {

class AppDelegate;

// Setting the password: the first-run setup window, the change on the
// preferences, and the choice between ordered and order-free matching.
class PasswordSetup {
 public:
  explicit PasswordSetup(AppDelegate& delegate) : delegate_(delegate) {}

  void saveNewPassword();
  void alertDidEnd(int returnCode);
  void savePassword();
  void closePreferences(const std::string& text);
  void securityLevel();

 private:
  // Replaces the sequence at once and stores it; false when the file could
  // not be written.
  bool rebuildAndSave(const std::string& text);
  void confirmSaved(bool stored);
  void finishSetup(const std::string& text);

  AppDelegate& delegate_;
};

}  // namespace sg
