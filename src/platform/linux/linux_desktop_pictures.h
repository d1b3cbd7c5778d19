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

  // A file URL, or a text of our own for the root pixmap; empty when the
  // screen has no picture. Two round trips to the X server, a third where
  // the pixmap does not reach over the whole screen.
  std::string urlForScreen(Area screen) const;

  static bool isRootPixmapURL(const std::string& url);
  // The screen's part of the root pixmap a text of ours names; none when
  // the pixmap has gone.
  static ImagePtr captureRootPixmap(const std::string& url);
  // The picture a GNOME background description (an XML file) shows: the
  // path of its first still picture, at the size that best covers `bound`.
  // None when the bytes are no such description.
  static std::optional<std::string> describedPicture(const std::string& bytes, Size bound);

 private:
  std::optional<std::string> desktopSetting(Area screen) const;

  std::unique_ptr<DesktopSettings> settings_;
};

}  // namespace sg
