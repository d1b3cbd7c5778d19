#include "appearance/background_composer.h"

#include "appearance/layout.h"
#include "status/battery_indicator.h"

namespace sg {

namespace {
constexpr const char* kLinen = "linen";
}  // namespace

void BackgroundComposer::updateBackground() {
  if (!mainBackgroundCurrent()) buildMainBackground();
  buildFurtherScreens();
}

bool BackgroundComposer::mainBackgroundCurrent() const {
  return background_.backgroundReady && !layout_.didResolutionChange();
}

void BackgroundComposer::buildMainBackground() {
  const Size main = firstScreen(platform_.screens()).size;
  auto& e = elements_;
  e.window->setBackgroundPattern(platform_.images().imageNamed(kLinen));
  e.background->setImage(nullptr);

  background_.backgroundWidth = static_cast<int>(main.width);
  background_.backgroundHeight = static_cast<int>(main.height);
  background_.backgroundReady = true;
  updateIconPositions(true);
}

void BackgroundComposer::updateIconPositions(bool force) {
  if (settings_.showBattery) battery_.updateBattery(force);
  if (settings_.showDoNotDisturb) layout_.updateDoNotDisturb(force);
  if (settings_.showShutDown) layout_.updateShutDown(force);
}

void BackgroundComposer::applicationDidChangeScreenParameters() {
  if (!state_.lockActive) {
    prepareScreenWindows();
    return;
  }
  layout_.sizeLockWindow();
  for (std::size_t i = 1; i < elements_.windows.size(); ++i) elements_.windows[i]->orderOut();
  updateBackground();
  layout_.positionLock();
}

void BackgroundComposer::prepareScreenWindows() {
  const auto screens = platform_.screens().screens();
  for (std::size_t i = 1; i < screens.size(); ++i) windowForScreen(i, screens[i]);
}

void BackgroundComposer::buildFurtherScreens() {
  auto& e = elements_;
  e.windows = {e.window};
  const auto screens = platform_.screens().screens();
  for (std::size_t i = 1; i < screens.size(); ++i) {
    auto window = windowForScreen(i, screens[i]);
    window->setLevel(WindowLevel::shielding);
    // Only the lock window takes the keyboard; these just cover.
    window->orderFront();
    e.windows.push_back(window);
  }
}

WindowPtr BackgroundComposer::windowForScreen(std::size_t index, Rect frame) {
  frame.size = {double(int(frame.size.width)), double(int(frame.size.height))};
  if (screenWindows_.size() < index) screenWindows_.resize(index);
  auto& kept = screenWindows_[index - 1];
  const auto& lockImage = *elements_.lockImage;
  const Size lockSize = lockImage.frame().size;
  // Built as before: showing it again costs one paint, not two.
  if (kept.window && kept.window->frame() == frame && kept.lockImage == lockImage.image() &&
      kept.lockSize == lockSize)
    return kept.window;
  if (!kept.window) kept.window = platform_.createWindow(frame);
  kept.lockImage = lockImage.image();
  kept.lockSize = lockSize;
  auto& window = kept.window;
  window->setFrame(frame);
  window->setBackgroundPattern(platform_.images().imageNamed(kLinen));

  const auto& content = window->contentView();
  content->removeSubviews();

  auto background = std::make_shared<ImageView>();
  background->setFrame({{0, 0}, frame.size});
  content->addSubview(background);

  auto copy = std::make_shared<ImageView>();
  copy->setImageScaling(ImageScaling::axesIndependently);
  copy->setFrame(makeRect(frame.size.width * 0.5 - lockSize.width * 0.5,
                          frame.size.height * 0.5 - lockSize.height * 0.5, lockSize.width, lockSize.height));
  if (lockImage.image()) {
    auto image = lockImage.image()->copy();
    image->setSize(lockSize);
    copy->setImage(image);
  }
  copy->setShadow(Shadow{Color::black(0.6), 4, {0, -4}});
  content->addSubview(copy);
  return window;
}

}  // namespace sg
