// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/image.h"
#include "platform/menu.h"

namespace sg {

// What the icon in the status area reports of the mouse.
class StatusItemHandler {
 public:
  virtual ~StatusItemHandler() = default;
  // A press of the main button, with the modifier flags held.
  virtual void mouseDown(std::uint64_t modifierFlags) = 0;
  // Its release, inside the icon or not.
  virtual void mouseUp(bool inside) = 0;
  virtual void rightMouseDown() = 0;
  virtual void menuWillOpen() = 0;
  virtual void menuDidClose() = 0;
};

// The icon in the desktop's status area.
class StatusBar {
 public:
  virtual ~StatusBar() = default;
  // Shows the icon as soon as the desktop has a status area, and keeps
  // trying until it has one.
  virtual void show(StatusItemHandler& handler, ImagePtr image, const std::string& toolTip) = 0;
  virtual void setImage(ImagePtr image) = 0;
  // Opens the menu under the icon. An item chosen from it acts once the
  // menu has closed and let go of the mouse and keyboard.
  virtual void popUpMenu(const MenuPtr& menu) = 0;
};

}  // namespace sg
