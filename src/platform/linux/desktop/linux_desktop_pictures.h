// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/image.h"

namespace sg {

struct DesktopSettings;

// Where the desktop picture of a screen is found on X11: the setting of
// the desktop that runs, where it keeps one, else the root window's pixmap
// that wallpaper setters leave. No Qt in this header: gio must come before
// Qt's keywords in the source.
class LinuxDesktopPictures {
 public:
  // A rectangle of the X root window, in pixels.
  struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };

  LinuxDesktopPictures();
  ~LinuxDesktopPictures();
  LinuxDesktopPictures(const LinuxDesktopPictures&) = delete;
  LinuxDesktopPictures& operator=(const LinuxDesktopPictures&) = delete;

  // The file URL of the screen's picture in the setting of the desktop
  // that runs; none where it keeps none.
  std::optional<std::string> settingURL(Area screen) const;
  // A text of our own for the screen's part of the root pixmap; none
  // without a root pixmap. Two round trips to the X server, a third where
  // the pixmap does not reach over the whole screen.
  static std::optional<std::string> rootPixmapURL(Area screen);
  // The properties of the root window that name its pixmap.
  static bool namesRootPixmap(uint32_t atom);

  static bool isRootPixmapURL(const std::string& url);
  // The screen's part of the root pixmap a text of ours names; none when
  // the pixmap has gone.
  static ImagePtr captureRootPixmap(const std::string& url);
  // The picture a GNOME background description (an XML file) shows: the
  // path of its first still picture, at the size that best covers `bound`.
  // None when the bytes are no such description.
  static std::optional<std::string> describedPicture(const std::string& bytes, Size bound);

 private:
  std::unique_ptr<DesktopSettings> settings_;
};

}  // namespace sg
