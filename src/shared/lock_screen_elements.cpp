// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/lock_screen_elements.h"

#include "platform/translatable.h"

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
  // The track's title, after a prefix already in the user's language.
  musicText->setVerbatim(true);
  styleLabel(*capslockText, statusFont);
  capslockText->setStringValue(SG_TR("Stillgate", "Caps Lock Is On."));

  playPauseImage->setFrameSize({50, 50});
  playPauseImage->setFrame(makeRect(0, 0, 25, 25));

  styleLabel(*realPercentText, {"Lucida Grande", 8});
  realPercentText->setAlignment(TextAlignment::center);
  realPercentText->setVerbatim(true);

  batteryIndicator->setImageScaling(ImageScaling::proportionallyUpOrDown);

  doNotDisturb->setBordered(false);
  doNotDisturb->setAccessibleName(SG_TR("Stillgate", "Show or hide the password field"));
}

std::vector<ViewPtr> LockScreenElements::statusViews() const {
  return {musicText,    albumCover, capslockText,    batteryIndicator,
          doNotDisturb, mailImage,  realPercentText, playPauseImage};
}

void LockScreenElements::removeStatusViews() const {
  for (const auto& v : statusViews()) v->removeFromSuperview();
}

}  // namespace sg
