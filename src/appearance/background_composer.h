#pragma once

#include <vector>

#include "platform/window.h"

namespace sg {

class AppDelegate;

// What lies behind the lock image on every screen, and the windows of the
// screens after the first.
class BackgroundComposer {
 public:
  explicit BackgroundComposer(AppDelegate& delegate) : delegate_(delegate) {}

  void updateBackground();

 private:
  bool mainBackgroundCurrent() const;
  void buildMainBackground();
  void buildFurtherScreens();
  WindowPtr windowForScreen(std::size_t index, Rect frame);

  AppDelegate& delegate_;
  // Windows of further screens, kept between locks so a lock does not pay
  // for making them again, with what they show.
  struct ScreenWindow {
    WindowPtr window;
    ImagePtr lockImage;
    Size lockSize;
  };
  std::vector<ScreenWindow> screenWindows_;
};

}  // namespace sg
