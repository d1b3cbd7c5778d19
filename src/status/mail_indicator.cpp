// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/mail_indicator.h"

#include <string>

namespace sg {

namespace {
// Shows the mail count by choosing one of several images, and runs a script again and again while
// the screen is locked. The script's result is used here for its errors alone; the count comes in
// separately through setMail. Unlocking stops the timer and sets the count to 0, which agrees with
// the plain icon drawn for the next lock.
constexpr Size kIconSize{25, 25};
constexpr double kMailInterval = 4.0;
}  // namespace

void MailIndicator::lockBegan() {
  if (settings_.showShutDown)
    mailTimer_ = platform_.runLoop().schedule(kMailInterval, true, [this] { updateMail(); });
}

void MailIndicator::lockScreenBuilt() {
  if (!settings_.showShutDown) return;
  showMailIcon();
  // The timer's first tick comes only after a full interval, so the script is also run here.
  updateMail();
}

void MailIndicator::unlocked() {
  invalidate(mailTimer_);
  setMailCount(0);
}

void MailIndicator::showMailIcon() {
  auto image = platform_.images().imageNamed(settings_.textColor != 0 ? "mailblack" : "mailwhite");
  if (image) image->setSize(kIconSize);
  elements_.mailImage->setImage(image);
}

void MailIndicator::setMail(int count) {
  // The stored count must match the icon on screen, or a needed redraw would be skipped here.
  if (count == mailCount_) return;
  mailCount_ = count;
  std::string name = settings_.textColor != 0 ? "mailblack" : "mailwhite";
  // With black text 7 gives "mailblack7", 12 gives "mailblack9+" and 0 keeps the plain name.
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
    invalidate(mailTimer_);
    return;
  }
  if (scriptRunning_) return;
  scriptRunning_ = true;
  platform_.scripts().run("Mail", [this](const ScriptResult& result) {
    // Cleared before the status is looked at, so that a failed run does not block the next tick.
    scriptRunning_ = false;
    if (result.status == ScriptResult::Status::loadError) {
      // A script that cannot be loaded stays so until someone mends it:
      // said once, not at every try of every lock.
      if (result.error != lastLoadError_) platform_.log().log("Mail script load error: " + result.error);
      lastLoadError_ = result.error;
      return;
    }
    // The script did load this time, so a later load error is logged again even if its text is the
    // same.
    lastLoadError_.reset();
    if (result.status == ScriptResult::Status::runError)
      platform_.log().log("Mail script run error: " + result.error);
  });
}

}  // namespace sg
