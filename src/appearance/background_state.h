#pragma once

#include <string>

namespace sg {

// What the last background build left behind.
struct BackgroundState {
  bool backgroundReady = false;
  std::string lastDesktopURL;
  int backgroundWidth = 0;
  int backgroundHeight = 0;
  bool desktopImageFailed = false;
  bool customImageFailed = false;
};

}  // namespace sg
