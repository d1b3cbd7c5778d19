// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/lock_screen_elements.h"

namespace sg {

namespace {
void styleLabel(TextField& label, const Font& font) {
  label.setFont(font);
  label.setBezeled(false);
  label.setBackgroundColor(std::nullopt);
  label.setEditable(false);
}
}  // namespace

void LockScreenElements::createStatusViews() {
  albumCover->setFrameSize({50, 50});

  const Font statusFont{"Lucida Grande", 15};
  styleLabel(*musicText, statusFont);
  styleLabel(*capslockText, statusFont);
  capslockText->setStringValue("Caps Lock Is On.");

  playPauseImage->setFrameSize({50, 50});
  playPauseImage->setFrame(makeRect(0, 0, 25, 25));

  styleLabel(*realPercentText, {"Lucida Grande", 8});
  realPercentText->setAlignment(TextAlignment::center);

  batteryIndicator->setImageScaling(ImageScaling::proportionallyUpOrDown);

  doNotDisturb->setBordered(false);
}

std::vector<ViewPtr> LockScreenElements::statusViews() const {
  return {musicText,    albumCover, capslockText,    batteryIndicator,
          doNotDisturb, mailImage,  realPercentText, playPauseImage};
}

void LockScreenElements::removeStatusViews() const {
  for (const auto& v : statusViews()) v->removeFromSuperview();
}

}  // namespace sg
