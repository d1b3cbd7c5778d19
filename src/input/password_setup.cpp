#include "input/password_setup.h"

#include "app/app_delegate.h"
#include "app/settings_keys.h"
#include "input/password_store.h"

namespace sg {

namespace {
constexpr int kContinue = 1001;
constexpr const char* kSaved = "Password saved successfully!";
}  // namespace

bool PasswordSetup::rebuildAndSave(const std::string& text) {
  auto& d = delegate_;
  d.sequence() = UnlockSequence::fromText(text);
  return PasswordStore(d.platform().paths(), d.platform().log()).save(d.sequence().passwordKeys());
}

void PasswordSetup::confirmSaved(bool stored) {
  auto& d = delegate_;
  if (stored) {
    d.platform().dialogs().alert(kSaved);
    return;
  }
  // The new password works until the program ends, but would be lost then.
  d.log("The password file could not be written.");
  d.platform().dialogs().alert("The password could not be saved. It works until Stillgate quits.");
}

void PasswordSetup::saveNewPassword() {
  auto& d = delegate_;
  auto& o = d.outlets();
  const std::string& text = o.firstPassword->stringValue();
  if (text != o.firstPasswordConfirm->stringValue()) {
    d.platform().dialogs().alert("Passwords do not match.");
  } else if (!text.empty()) {
    finishSetup(text);
  } else {
    d.platform().dialogs().sheet(*o.setPassword,
                                 "Are you sure you want to continue without setting a password?",
                                 {"Go Back", "Continue"}, [&d](int code) { d.alertDidEnd(code); });
  }
}

void PasswordSetup::alertDidEnd(int returnCode) {
  if (returnCode == kContinue) finishSetup(delegate_.outlets().firstPassword->stringValue());
}

void PasswordSetup::finishSetup(const std::string& text) {
  auto& o = delegate_.outlets();
  const bool stored = rebuildAndSave(text);
  o.firstPassword->setStringValue("");
  o.firstPasswordConfirm->setStringValue("");
  o.setPassword->close();
  confirmSaved(stored);
}

void PasswordSetup::savePassword() {
  auto& d = delegate_;
  auto& o = d.outlets();
  if (o.oldPassword->stringValue() != d.sequence().joined()) {
    d.platform().dialogs().alert("Previous password incorrect.");
    return;
  }
  if (o.nextPassword->stringValue() != o.confirmNewPassword->stringValue()) {
    d.platform().dialogs().alert("Password do not match.");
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
  auto& d = delegate_;
  d.settings().orderMatters = !d.settings().orderMatters;
  d.store().writeKey(keys::orderMatters, d.settings().orderMatters);
}

}  // namespace sg
