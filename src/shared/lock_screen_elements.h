// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include "platform/view.h"
#include "platform/window.h"

namespace sg {

// The lock screen's windows and views, made once and kept for the life of
// the process; only their contents change. The interface builds the lock
// window with its time, field, key view and anchors; the program makes
// the rest.
struct LockScreenElements {
  WindowPtr window;
  // The lock window followed by one window per further screen.
  std::vector<WindowPtr> windows;
  // Takes the lock window's keys.
  ViewPtr view;
  std::shared_ptr<TextField> time;
  std::shared_ptr<TextField> enterPassword;
  // Reference points of the icon row; only their frames count.
  std::shared_ptr<ImageView> batteryIcon;
  std::shared_ptr<TextField> percentText;
  // Put on the lock window only while another program keeps input from it.
  std::shared_ptr<TextField> holdNotice;
  // Power the machine off, or take both away.
  std::shared_ptr<Button> shutDown;
  std::shared_ptr<Button> cancel;

  std::shared_ptr<ImageView> background = std::make_shared<ImageView>();
  std::shared_ptr<ImageView> lockImage = std::make_shared<ImageView>();
  std::shared_ptr<ImageView> albumCover = std::make_shared<ImageView>();
  std::shared_ptr<TextField> musicText = std::make_shared<TextField>();
  std::shared_ptr<TextField> capslockText = std::make_shared<TextField>();
  std::shared_ptr<ImageView> playPauseImage = std::make_shared<ImageView>();
  std::shared_ptr<TextField> realPercentText = std::make_shared<TextField>();
  std::shared_ptr<ImageView> batteryIndicator = std::make_shared<ImageView>();
  std::shared_ptr<Button> doNotDisturb = std::make_shared<Button>();
  std::shared_ptr<ImageView> mailImage = std::make_shared<ImageView>();

  // Styles the status views as they start out.
  void createStatusViews();
  // The eight status views, in the order they leave the lock window.
  std::vector<ViewPtr> statusViews() const;
  void removeStatusViews() const;
};

}  // namespace sg
