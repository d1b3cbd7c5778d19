#include "appearance/background_composer.h"

#include "app/app_delegate.h"

namespace sg {

namespace {
constexpr const char* kLinen = "linen";
}  // namespace

void BackgroundComposer::updateBackground() {
  if (!mainBackgroundCurrent()) buildMainBackground();
  buildFurtherScreens();
}

bool BackgroundComposer::mainBackgroundCurrent() const {
  return delegate_.background().backgroundReady && !delegate_.didResolutionChange();
}

void BackgroundComposer::buildMainBackground() {
  auto& d = delegate_;
  const auto screens = d.platform().screens().screens();
  const Size main = screens.empty() ? Size{} : screens.front().size;
  auto& e = d.elements();
  e.window->setBackgroundPattern(d.imageNamed(kLinen));
  e.background->setImage(nullptr);

  auto& bg = d.background();
  bg.backgroundWidth = static_cast<int>(main.width);
  bg.backgroundHeight = static_cast<int>(main.height);
  bg.backgroundReady = true;
  d.updateIconPositions(true);
}

void BackgroundComposer::buildFurtherScreens() {
  auto& d = delegate_;
  auto& e = d.elements();
  e.windows = {e.window};
  const auto screens = d.platform().screens().screens();
  for (std::size_t i = 1; i < screens.size(); ++i) {
    auto window = windowForScreen(i, screens[i]);
    window->setLevel(WindowLevel::shielding);
    // Only the lock window takes the keyboard; these just cover.
    window->orderFront();
    e.windows.push_back(window);
  }
}

WindowPtr BackgroundComposer::windowForScreen(std::size_t index, Rect frame) {
  auto& d = delegate_;
  frame.size = {double(int(frame.size.width)), double(int(frame.size.height))};
  if (screenWindows_.size() < index) screenWindows_.resize(index);
  auto& kept = screenWindows_[index - 1];
  const auto& lockImage = *d.elements().lockImage;
  const Size lockSize = lockImage.frame().size;
  // Built as before: showing it again costs one paint, not two.
  if (kept.window && kept.window->frame() == frame && kept.lockImage == lockImage.image() &&
      kept.lockSize == lockSize)
    return kept.window;
  if (!kept.window) kept.window = d.platform().createWindow(frame);
  kept.lockImage = lockImage.image();
  kept.lockSize = lockSize;
  auto& window = kept.window;
  window->setFrame(frame);
  window->setBackgroundPattern(d.imageNamed(kLinen));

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
