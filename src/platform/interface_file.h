#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/view.h"
#include "platform/window.h"

namespace sg {

// The windows and controls the program takes as given, as an interface
// file would hold them.
struct Outlets {
  WindowPtr window;
  std::shared_ptr<TextField> time;
  std::shared_ptr<TextField> enterPassword;
  // Takes the lock window's keys.
  ViewPtr view;
  // Reference points of the lock screen's icon row; only their frames count.
  std::shared_ptr<ImageView> batteryIcon;
  std::shared_ptr<TextField> percentText;
};

Outlets loadInterface(Platform& platform);

}  // namespace sg
