// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/do_not_disturb.h"

namespace sg {

namespace {
// Draws the button's image in the text colour and switches the password field between shown and
// hidden.
constexpr double kFadeOut = 0.2;
}  // namespace

void DoNotDisturb::updateDoNotDisturbImage() {
  auto image =
      platform_.images().imageNamed(settings_.textColor == 0 ? "donotdisturbwhite" : "donotdisturbblack");
  if (image) image->setSize({25, 25});
  elements_.doNotDisturb->setImage(image);
}

void DoNotDisturb::toggleDoNotDisturb() {
  auto& e = elements_;
  if (e.enterPassword->isHidden()) {
    e.enterPassword->setHidden(false);
    return;
  }
  // What was typed goes and the view takes the keyboard at once; only the hiding waits for the
  // delay.
  e.enterPassword->setStringValue("");
  e.window->makeFirstResponder(e.view.get());
  const auto field = e.enterPassword;
  platform_.runLoop().performAfterDelay(kFadeOut, [field] { field->setHidden(true); });
}

}  // namespace sg
