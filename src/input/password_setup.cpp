// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/password_setup.h"

#include "input/password_store.h"
#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
// Compared with the sheet's return code in alertDidEnd; with any other code nothing is saved and
// the setup window stays as it was.
constexpr int kContinue = 1001;
constexpr const char* kSaved = SG_TR("Stillgate", "Password saved successfully!");
}  // namespace

bool PasswordSetup::rebuildAndSave(const std::string& text) {
  // The text "abc" becomes the keys "a", "b" and "c", stored as a list of three. The assignment
  // comes before the write, so a failed write still leaves the new password in force.
  sequence_ = UnlockSequence::fromText(text);
  return PasswordStore(platform_.paths(), platform_.log()).save(sequence_.passwordKeys());
}

void PasswordSetup::confirmSaved(bool stored) {
  if (stored) {
    platform_.dialogs().alert(kSaved);
    return;
  }
  // The new password works until the program ends, but would be lost then.
  platform_.log().log("The password file could not be written.");
  platform_.dialogs().alert(
      SG_TR("Stillgate", "The password could not be saved. It works until Stillgate quits."));
}

void PasswordSetup::saveNewPassword() {
  auto& o = outlets_;
  const std::string& text = o.firstPassword->stringValue();
  if (text != o.firstPasswordConfirm->stringValue()) {
    platform_.dialogs().alert(SG_TR("Stillgate", "Passwords do not match."));
  } else if (!text.empty()) {
    // Only a text that is not empty gets here directly; an empty one has to pass the sheet below
    // first.
    finishSetup(text);
  } else {
    platform_.dialogs().sheet(
        *o.setPassword, SG_TR("Stillgate", "Are you sure you want to continue without setting a password?"),
        {SG_TR("Stillgate", "Go Back"), SG_TR("Stillgate", "Continue")},
        [this](int code) { alertDidEnd(code); });
  }
}

void PasswordSetup::alertDidEnd(int returnCode) {
  // The callback brings only a code, so the text is read from the field again.
  if (returnCode == kContinue) finishSetup(outlets_.firstPassword->stringValue());
}

void PasswordSetup::finishSetup(const std::string& text) {
  auto& o = outlets_;
  const bool stored = rebuildAndSave(text);
  // Cleared only after the save, since text may still refer to this field's own string. This
  // happens after a failed write too, so the password does not stay in the window.
  o.firstPassword->setStringValue("");
  o.firstPasswordConfirm->setStringValue("");
  o.setPassword->close();
  confirmSaved(stored);
}

void PasswordSetup::savePassword() {
  auto& o = outlets_.preferences;
  // The stored keys are joined into one text to compare with the field. A mismatch here or below
  // returns before anything changes, and leaves the fields filled for another try.
  if (o.oldPassword->stringValue() != sequence_.joined()) {
    platform_.dialogs().alert(SG_TR("Stillgate", "Previous password incorrect."));
    return;
  }
  if (o.nextPassword->stringValue() != o.confirmNewPassword->stringValue()) {
    platform_.dialogs().alert(SG_TR("Stillgate", "Password do not match."));
    return;
  }
  const bool stored = rebuildAndSave(o.nextPassword->stringValue());
  o.oldPassword->setStringValue("");
  o.nextPassword->setStringValue("");
  o.confirmNewPassword->setStringValue("");
  confirmSaved(stored);
}

void PasswordSetup::closePreferences(const std::string& text) { confirmSaved(rebuildAndSave(text)); }

void PasswordSetup::securityLevel() {
  // The value is flipped in memory first, and that new value is what gets stored.
  settings_.orderMatters = !settings_.orderMatters;
  store_.writeKey(keys::orderMatters, settings_.orderMatters);
}

void PasswordSetup::toggleAccountPassword() {
  settings_.useAccountPassword = !settings_.useAccountPassword;
  store_.writeKey(keys::useAccountPassword, settings_.useAccountPassword);
}

}  // namespace sg
