// SPDX-License-Identifier: GPL-3.0-or-later
#include "appearance/background_composer.h"

#include "appearance/fit_or_fill.h"
#include "appearance/layout.h"
#include "appearance/text_coloring.h"
#include "appearance/text_contrast.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
constexpr const char* kLinen = "linen";

Size truncated(Size size) { return {double(int(size.width)), double(int(size.height))}; }
}  // namespace

BackgroundComposer::Kind BackgroundComposer::kind() const {
  // The setting is a plain number from the file, so it is checked before the cast: a 7, for
  // example, gives linen.
  switch (settings_.desktopImageType) {
    case desktopPicture:
    case customImage:
    case clearBackground:
      return Kind(settings_.desktopImageType);
    default:
      return linenPattern;
  }
}

void BackgroundComposer::updateBackground() {
  if (!mainBackgroundCurrent()) buildMainBackground();
  buildFurtherScreens();
}

void BackgroundComposer::prepareBackground() {
  // The icon row is placed from anchors that move with the window's size.
  parts_.layout.sizeLockWindow();
  if (!mainBackgroundCurrent()) buildMainBackground();
  const auto screens = platform_.screens().screens();
  // customURL() loads the settings file, so it is called once here and not for each screen.
  const std::string custom = kind() == customImage ? customURL() : std::string();
  for (std::size_t i = 1; i < screens.size(); ++i) windowForScreen(i, screens[i], custom);
}

bool BackgroundComposer::mainBackgroundCurrent() const {
  if (!background_.backgroundReady || parts_.layout.didResolutionChange()) return false;
  // Only the desktop picture's address is compared. A new custom address at the same screen size
  // is built only after backgroundReady is cleared.
  return kind() != desktopPicture ||
         background_.lastDesktopURL ==
             platform_.workspace().desktopImageURLForScreen(firstScreen(platform_.screens()));
}

void BackgroundComposer::buildMainBackground() {
  const Rect main = firstScreen(platform_.screens());
  const int w = int(main.size.width);
  const int h = int(main.size.height);
  const Size bound{double(w), double(h)};
  auto& e = elements_;
  ImagePtr picture;
  switch (kind()) {
    case desktopPicture:
      background_.lastDesktopURL = platform_.workspace().desktopImageURLForScreen(main);
      // A desktop without a picture (a bare root window) has nothing that
      // failed to load: it gets linen and no complaint.
      if (background_.lastDesktopURL.empty()) break;
      picture = platform_.workspace().desktopImage(background_.lastDesktopURL, bound);
      if (!picture) background_.desktopImageFailed = true;
      break;
    case customImage:
      picture = customPicture(customURL(), bound);
      if (!picture) background_.customImageFailed = true;
      break;
    case clearBackground:
      // The lock transition brings the window in from there; built again
      // while the lock screen is up, it stays as it is, or nothing of the
      // lock screen would show where a compositing manager honours it.
      if (!state_.lockActive) e.window->setAlphaValue(0);
      e.window->setBackgroundColor(Color::white(0));
      e.background->setImage(nullptr);
      break;
    case linenPattern:
      break;
  }
  if (kind() != clearBackground) {
    e.background->setImage(nullptr);
    e.background->setFrame({{0, 0}, bound});
    showPicture(*e.window, *e.background, picture, w, h);
    if (e.background->image()) {
      parts_.textColoring.determineColor();
    } else {
      const ImagePtr linen = platform_.images().imageNamed(kLinen);
      parts_.textColoring.behindItemsIs(linen ? averageColor(*linen) : std::nullopt);
    }
  } else {
    // The desktop, or whatever is behind the window.
    parts_.textColoring.behindItemsIs(std::nullopt);
  }
  background_.backgroundWidth = w;
  background_.backgroundHeight = h;
  background_.backgroundReady = true;
  updateIconPositions(true);
}

void BackgroundComposer::showPicture(Window& window, ImageView& view, const ImagePtr& picture, int w, int h) {
  // Linen lies behind every picture: where the picture fills the screen it
  // is hidden, and a picture that has just been replaced leaves nothing.
  window.setBackgroundPattern(platform_.images().imageNamed(kLinen));
  if (!picture) return;
  const Size natural = picture->size();
  // A 1600x1200 picture on a 1920x1080 screen is drawn at 1920x1440: filling the width cuts 360
  // points of height, within the 500 allowed. The view does not scale, so this size is what is
  // seen.
  const FitOrFill fit = fitOrFill(w, h, int(natural.width), int(natural.height));
  if (fit.size.width <= 0 || fit.size.height <= 0) return;
  // The picture may be the one in custom_, shared between screens. Sizing it directly would change
  // the natural size from which the next screen's fit is worked out.
  auto shown = picture->copy();
  shown->setSize(fit.size);
  view.setImageScaling(ImageScaling::none);
  view.setImage(shown);
}

std::string BackgroundComposer::customURL() const {
  const auto file = store_.load();
  if (!file) return {};
  const auto found = file->find(keys::desktopImageURL);
  return found == file->end() ? std::string() : found->second.stringValue();
}

ImagePtr BackgroundComposer::customPicture(const std::string& url, Size bound) {
  // One result is kept, for the last address and size. Two 1920x1080 screens share a decode; a
  // 1280x1024 one after them replaces it. A null picture is kept as well.
  if (custom_.url == url && custom_.bound == bound) return custom_.picture;
  ImagePtr picture;
  if (!url.empty())
    if (const auto bytes = platform_.workspace().contentsOfURL(url))
      picture = platform_.images().imageWithData(*bytes, bound);
  custom_ = {url, bound, picture};
  return picture;
}

void BackgroundComposer::updateIconPositions(bool force) {
  if (settings_.showBattery) parts_.battery.updateIcon(force);
  if (settings_.showDoNotDisturb) parts_.layout.updateDoNotDisturb(force);
  if (settings_.showShutDown) parts_.layout.updateShutDown(force);
}

void BackgroundComposer::applicationDidChangeScreenParameters() {
  // Built again for any change, also of the main screen's width or height
  // alone: kept, the background would cover only the screen it was made
  // for, and the icon row would stay where that screen's corner was.
  background_.backgroundReady = false;
  if (!state_.lockActive) {
    prepareBackground();
    return;
  }
  parts_.layout.sizeLockWindow();
  for (std::size_t i = 1; i < elements_.windows.size(); ++i) elements_.windows[i]->orderOut();
  updateBackground();
  parts_.layout.positionLock();
}

void BackgroundComposer::buildFurtherScreens() {
  auto& e = elements_;
  e.windows = {e.window};
  const auto screens = platform_.screens().screens();
  const std::string custom = kind() == customImage && screens.size() > 1 ? customURL() : std::string();
  for (std::size_t i = 1; i < screens.size(); ++i) {
    auto window = windowForScreen(i, screens[i], custom);
    window->setLevel(WindowLevel::shielding);
    // Only the lock window takes the keyboard; these just cover.
    window->orderFront();
    e.windows.push_back(window);
  }
}

WindowPtr BackgroundComposer::windowForScreen(std::size_t index, Rect frame, const std::string& customURL) {
  // Whole points, so that the window, the picture's bound and w and h agree: a width of 1366.5
  // becomes 1366 for all of them.
  frame.size = truncated(frame.size);
  const int w = int(frame.size.width);
  const int h = int(frame.size.height);
  // Screen 1 uses slot 0, as the first screen has no entry. The list only grows, so a window is
  // still there when its screen comes back. It must grow before the reference below is taken,
  // since resizing can move the entries.
  if (screenWindows_.size() < index) screenWindows_.resize(index);
  auto& kept = screenWindows_[index - 1];
  const auto& lockImage = *elements_.lockImage;
  const Size lockSize = lockImage.frame().size;
  // A clear background applies to the first screen only; the further ones get linen instead.
  const Kind shown = kind() == desktopPicture || kind() == customImage ? kind() : linenPattern;
  const std::string url = shown == desktopPicture ? platform_.workspace().desktopImageURLForScreen(frame)
                          : shown == customImage  ? customURL
                                                  : std::string();
  // Built as before: showing it again costs one paint, not two.
  if (kept.window && kept.window->frame() == frame && kept.lockImage == lockImage.image() &&
      kept.lockSize == lockSize && kept.kind == shown && kept.pictureURL == url)
    return kept.window;
  if (!kept.window) kept.window = platform_.createWindow(frame);
  kept.lockImage = lockImage.image();
  kept.lockSize = lockSize;
  kept.kind = shown;
  kept.pictureURL = url;
  auto& window = kept.window;
  window->setFrame(frame);

  const auto& content = window->contentView();
  // The window is reused, so the views of its last build must go before new ones are added on top.
  content->removeSubviews();

  auto background = std::make_shared<ImageView>();
  background->setFrame({{0, 0}, frame.size});
  const Size bound = frame.size;
  ImagePtr picture;
  if (shown == desktopPicture) picture = platform_.workspace().desktopImage(url, bound);
  if (shown == customImage) picture = customPicture(url, bound);
  showPicture(*window, *background, picture, w, h);
  if (background->image()) background->setShadow(Shadow{Color::black(0.8), 4, {0, -1}});
  content->addSubview(background);

  auto copy = std::make_shared<ImageView>();
  copy->setImageScaling(ImageScaling::axesIndependently);
  // The corner is worked out here by taking off half the image's size: a 107x159 image on a
  // 1920x1080 screen starts at 906.5, 460.5.
  copy->setFrame(makeRect(frame.size.width * 0.5 - lockSize.width * 0.5,
                          frame.size.height * 0.5 - lockSize.height * 0.5, lockSize.width, lockSize.height));
  if (lockImage.image()) {
    // The main lock image shares this picture, so the size is set on a copy.
    auto image = lockImage.image()->copy();
    image->setSize(lockSize);
    copy->setImage(image);
  }
  copy->setShadow(Shadow{Color::black(0.6), 4, {0, -4}});
  content->addSubview(copy);
  return window;
}

}  // namespace sg
