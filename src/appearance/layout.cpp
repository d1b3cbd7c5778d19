// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/layout.h"

namespace sg {

namespace {
constexpr Size kLockImageSize{107, 159};
constexpr double kIconSize = 25;
constexpr double kRowDrop = 10;
}  // namespace

void Layout::positionLock() {
  const Rect screen = firstScreen(screens_);
  const double cx = screen.size.width * 0.5;
  const double cy = screen.size.height * 0.5;
  auto& lockImage = *elements_.lockImage;
  // The origin is where the anchor stands: the image is drawn centred on the
  // screen's middle and turns about its own centre.
  lockImage.setFrame(makeRect(cx, cy, kLockImageSize.width, kLockImageSize.height));
  lockImage.setAnchorPoint({0.5, 0.5});
}

Size Layout::lockScreenSize() const { return screens_.displayModeSize(); }

bool Layout::didResolutionChange() const {
  return background_.didResolutionChange(firstScreen(screens_).size);
}

// Keeps the battery clear of a single neighbour: it moves 25 left for do-not-disturb, which sits
// on its right, and 25 right for shut-down on its left. With both or neither it stays in the
// middle.
double Layout::batteryShift() const {
  if (settings_.showDoNotDisturb && !settings_.showShutDown) return -25;
  if (settings_.showShutDown && !settings_.showDoNotDisturb) return 25;
  return 0;
}

Rect Layout::batteryFrame() const {
  const Rect b = elements_.batteryIcon->frame();
  return makeRect(b.origin.x + batteryShift(), b.origin.y - kRowDrop, b.size.width, b.size.height);
}

Rect Layout::chargeFrame(bool charging) const {
  const Rect p = elements_.percentText->frame();
  return makeRect(p.origin.x + batteryShift() + 1, p.origin.y + (charging ? 17 : 16), p.size.width,
                  p.size.height);
}

void Layout::updateDoNotDisturb(bool force) {
  if (!force && !didResolutionChange()) return;
  const Rect b = elements_.batteryIcon->frame();
  // Each shown neighbour counts as one step of 25: with the anchor at x 100 and both shown, the
  // icon goes to 150.
  const int beside = int(settings_.showBattery) + int(settings_.showShutDown);
  const double x = b.origin.x + 25.0 * beside;
  elements_.doNotDisturb->setFrame(makeRect(x, b.origin.y - kRowDrop, kIconSize, kIconSize));
}

void Layout::updateShutDown(bool force) {
  if (!force && !didResolutionChange()) return;
  const Rect b = elements_.batteryIcon->frame();
  const int beside = int(settings_.showBattery) + int(settings_.showDoNotDisturb);
  // Steps go left, by 20 each: from an anchor at x 100 with both neighbours shown, the icon goes
  // to 60. The view being placed is mailImage.
  const double x = b.origin.x - 20.0 * beside;
  elements_.mailImage->setFrame(makeRect(x, b.origin.y - kRowDrop, kIconSize, kIconSize));
}

void Layout::sizeLockWindow() { elements_.window->setFrame({{0, 0}, lockScreenSize()}); }

}  // namespace sg
