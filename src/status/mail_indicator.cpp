/*
 * Draws the mail icon, with the unread count as part of the image's name, and runs the Mail script
 * from a timer while the lock is active. The script's result is only logged here; the count comes
 * in separately through setMail.
 */
#include "status/mail_indicator.h"

#include <string>

namespace sg {

namespace {
constexpr Size kIconSize{25, 25};
}  // namespace

void MailIndicator::showMailIcon() {
  auto image = platform_.images().imageNamed(settings_.textColor != 0 ? "mailblack" : "mailwhite");
  if (image) image->setSize(kIconSize);
  elements_.mailImage->setImage(image);
}

void MailIndicator::setMail(int count) {
  if (count == mailCount_) return;
  mailCount_ = count;
  std::string name = settings_.textColor != 0 ? "mailblack" : "mailwhite";
  // With white text, 3 gives mailwhite3, 12 gives mailwhite9+ and 0 the bare mailwhite.
  if (count >= 1 && count <= 9)
    name += std::to_string(count);
  else if (count != 0)
    name += "9+";
  auto image = platform_.images().imageNamed(name);
  if (image) image->setSize(kIconSize);
  elements_.mailImage->setImage(image);
}

void MailIndicator::updateMail() {
  if (!state_.lockActive) {
    invalidate(timers_.mailTimer);
    return;
  }
  if (scriptRunning_) return;
  // Set before the call, so that a callback arriving during run() still leaves the flag cleared.
  scriptRunning_ = true;
  platform_.scripts().run("Mail", [this](const ScriptResult& result) {
    scriptRunning_ = false;
    if (result.status == ScriptResult::Status::loadError)
      platform_.log().log("Mail applescript load error: " + result.error);
    else if (result.status == ScriptResult::Status::runError)
      platform_.log().log("Mail applescript run error: " + result.error);
  });
}

}  // namespace sg
