#include "appearance/layout.h"

#include "app/app_delegate.h"

namespace sg {

namespace {
constexpr Size kLockImageSize{107, 159};
constexpr double kIconSize = 25;
constexpr double kRowDrop = 10;

Rect firstScreen(Platform& platform) {
  const auto screens = platform.screens().screens();
  return screens.empty() ? Rect{} : screens.front();
}
}  // namespace

void Layout::positionLock() {
  const Rect screen = firstScreen(delegate_.platform());
  const double cx = screen.size.width * 0.5;
  const double cy = screen.size.height * 0.5;
  auto& lockImage = *delegate_.elements().lockImage;
  // The origin is where the anchor stands: the image is drawn centred on the
  // screen's middle and turns about its own centre.
  lockImage.setFrame(makeRect(cx, cy, kLockImageSize.width, kLockImageSize.height));
  lockImage.setAnchorPoint({0.5, 0.5});
}

Size Layout::lockScreenSize() const { return delegate_.platform().screens().displayModeSize(); }

void Layout::updateIconPositions(bool force) {
  auto& d = delegate_;
  if (d.settings().showBattery) d.updateBattery(force);
  if (d.settings().showDoNotDisturb) updateDoNotDisturb(force);
  if (d.settings().showShutDown) updateShutDown(force);
}

double Layout::batteryShift() const {
  const auto& s = delegate_.settings();
  if (s.showDoNotDisturb && !s.showShutDown) return -25;
  if (s.showShutDown && !s.showDoNotDisturb) return 25;
  return 0;
}

void Layout::updateDoNotDisturb(bool force) {
  if (!force && !didResolutionChange()) return;
  const auto& s = delegate_.settings();
  const Rect b = delegate_.elements().batteryIcon->frame();
  const int beside = int(s.showBattery) + int(s.showShutDown);
  const double x = b.origin.x + 25.0 * beside;
  delegate_.elements().doNotDisturb->setFrame(makeRect(x, b.origin.y - kRowDrop, kIconSize, kIconSize));
}

void Layout::updateShutDown(bool force) {
  if (!force && !didResolutionChange()) return;
  const auto& s = delegate_.settings();
  const Rect b = delegate_.elements().batteryIcon->frame();
  const int beside = int(s.showBattery) + int(s.showDoNotDisturb);
  const double x = b.origin.x - 20.0 * beside;
  delegate_.elements().mailImage->setFrame(makeRect(x, b.origin.y - kRowDrop, kIconSize, kIconSize));
}

bool Layout::didResolutionChange() const {
  const Rect screen = firstScreen(delegate_.platform());
  const int width = static_cast<int>(screen.size.width);
  const int height = static_cast<int>(screen.size.height);
  const auto& bg = delegate_.background();
  return width != bg.backgroundWidth && height != bg.backgroundHeight;
}

void Layout::sizeLockWindow() {
  const Size size = lockScreenSize();
  auto& window = *delegate_.elements().window;
  window.setMaxSize(size);
  window.setMinSize(size);
  window.setFrame({{0, 0}, size});
}

void Layout::applicationDidChangeScreenParameters() {
  auto& d = delegate_;
  if (!d.state().lockActive) return;
  sizeLockWindow();
  auto& e = d.elements();
  for (std::size_t i = 1; i < e.windows.size(); ++i) e.windows[i]->orderOut();
  d.updateBackground();
  positionLock();
}

}  // namespace sg
