#pragma once

#include <vector>

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "appearance/background_state.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

class Layout;
class BatteryIndicator;

// What lies behind the lock image on every screen, and the windows of the
// screens after the first; built again as the screens change while locked.
class BackgroundComposer {
 public:
  BackgroundComposer(Platform& platform, const Settings& settings, const LockState& state,
                     LockScreenElements& elements, BackgroundState& background, Layout& layout,
                     BatteryIndicator& battery)
      : platform_(platform),
        settings_(settings),
        state_(state),
        elements_(elements),
        background_(background),
        layout_(layout),
        battery_(battery) {}

  void updateBackground();
  // Makes the windows of further screens ahead of a lock, which then only
  // shows them.
  void prepareScreenWindows();
  // Places the icons of the row that are shown; without force only after
  // the screen changed size.
  void updateIconPositions(bool force);
  void applicationDidChangeScreenParameters();

 private:
  bool mainBackgroundCurrent() const;
  void buildMainBackground();
  void buildFurtherScreens();
  WindowPtr windowForScreen(std::size_t index, Rect frame);

  Platform& platform_;
  const Settings& settings_;
  const LockState& state_;
  LockScreenElements& elements_;
  BackgroundState& background_;
  Layout& layout_;
  BatteryIndicator& battery_;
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
