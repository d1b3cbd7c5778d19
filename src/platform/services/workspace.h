// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/image.h"

namespace sg {

class Workspace {
 public:
  virtual ~Workspace() = default;
  // Shows a web page in the user's browser.
  virtual void openURL(const std::string& url) = 0;
  // The contents at a URL; only local files are read.
  virtual std::optional<std::string> contentsOfURL(const std::string& url) const = 0;
  // The text that names the desktop picture of the screen with this
  // frame; it changes when the picture does. Empty when there is none.
  virtual std::string desktopImageURLForScreen(Rect screen) const = 0;
  // The picture a desktopImageURLForScreen text names, decoded no larger
  // than it takes to cover `bound`; none when it cannot be had.
  virtual ImagePtr desktopImage(const std::string& url, Size bound) = 0;
};

}  // namespace sg
