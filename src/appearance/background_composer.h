// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "appearance/background_state.h"
#include "platform/platform.h"
#include "shared/lock_screen_elements.h"
#include "shared/lock_state.h"
#include "shared/settings.h"
#include "shared/settings_store.h"

namespace sg {

class Layout;
class TextColoring;

// An icon of the row that its owner draws and places itself, told when the
// row is placed again; without force only after the screen changed size.
class RowIcon {
 public:
  virtual ~RowIcon() = default;
  virtual void updateIcon(bool force) = 0;
};

// What lies behind the lock image on every screen, and the windows of the
// screens after the first; built again at every change of the screens.
class BackgroundComposer {
 public:
  struct Parts {
    Layout& layout;
    TextColoring& textColoring;
    RowIcon& battery;
  };

  BackgroundComposer(Platform& platform, const Settings& settings, const SettingsStore& store,
                     const LockState& state, LockScreenElements& elements, BackgroundState& background,
                     Parts parts)
      : platform_(platform),
        settings_(settings),
        store_(store),
        state_(state),
        elements_(elements),
        background_(background),
        parts_(parts) {}

  void updateBackground();
  // Builds what the next lock shows, so that it only has to show it:
  // pictures are read and decoded here, not while the screen locks.
  void prepareBackground();
  // Places the icons of the row that are shown; without force only after
  // the screen changed size.
  void updateIconPositions(bool force);
  void applicationDidChangeScreenParameters();

 private:
  enum Kind { desktopPicture = 0, linenPattern = 1, customImage = 2, clearBackground = 3 };

  Kind kind() const;
  bool mainBackgroundCurrent() const;
  void buildMainBackground();
  void buildFurtherScreens();
  WindowPtr windowForScreen(std::size_t index, Rect frame, const std::string& customURL);
  std::string customURL() const;
  // The custom picture decoded to cover a screen of `bound`, shared by
  // the screens of that size.
  ImagePtr customPicture(const std::string& url, Size bound);
  // The picture put into `view` at its fit-or-fill size for a screen of w x
  // h; linen shows around it.
  void showPicture(Window& window, ImageView& view, const ImagePtr& picture, int w, int h);

  Platform& platform_;
  const Settings& settings_;
  const SettingsStore& store_;
  const LockState& state_;
  LockScreenElements& elements_;
  BackgroundState& background_;
  Parts parts_;
  // Windows of further screens, kept between locks so a lock does not pay
  // for making them again, with what they show.
  struct ScreenWindow {
    WindowPtr window;
    ImagePtr lockImage;
    Size lockSize;
    Kind kind = linenPattern;
    std::string pictureURL;
  };
  std::vector<ScreenWindow> screenWindows_;
  struct Decoded {
    std::string url;
    Size bound;
    ImagePtr picture;
  };
  Decoded custom_;
};

}  // namespace sg
