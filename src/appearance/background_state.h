// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/geometry.h"

namespace sg {

// What the last background build left behind.
struct BackgroundState {
  bool backgroundReady = false;
  std::string lastDesktopURL;
  int backgroundWidth = 0;
  int backgroundHeight = 0;
  bool desktopImageFailed = false;
  bool customImageFailed = false;

  // Whether the main screen has left the size the background was built
  // for: only a change of both width and height counts.
  bool didResolutionChange(Size screen) const {
    return static_cast<int>(screen.width) != backgroundWidth &&
           static_cast<int>(screen.height) != backgroundHeight;
  }
};

}  // namespace sg
