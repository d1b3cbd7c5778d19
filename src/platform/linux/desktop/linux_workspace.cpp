// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_workspace.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRect>
#include <QString>
#include <QUrl>

#include "platform/files.h"
#include "platform/linux/desktop/linux_desktop_pictures.h"
#include "platform/linux/qt/linux_images.h"
#include "platform/linux/x11/linux_screens.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {
constexpr std::size_t kMaxContents = std::size_t{64} * 1024 * 1024;
}

LinuxWorkspace::LinuxWorkspace(const LinuxScreens& screens, LinuxImages& images)
    : screens_(screens), images_(images), pictures_(std::make_unique<LinuxDesktopPictures>()) {
  X11Display::listenToRoot(XCB_EVENT_MASK_PROPERTY_CHANGE);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

LinuxWorkspace::~LinuxWorkspace() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LinuxWorkspace::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
  const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
  if (property->window == X11Display::root() && LinuxDesktopPictures::namesRootPixmap(property->atom))
    rootPixmapURLs_.clear();
  return false;
}

std::optional<std::string> LinuxWorkspace::contentsOfURL(const std::string& url) const {
  // An embedded NUL would cut the path short and name another file.
  if (url.find('\0') != std::string::npos) return std::nullopt;
  if (!url.empty() && url.front() == '/') return files::read(url, kMaxContents);
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.isLocalFile()) return std::nullopt;
  // A host other than this machine would name a remote file.
  if (!parsed.host().isEmpty() && parsed.host() != QLatin1String("localhost")) return std::nullopt;
  const QString path = parsed.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0'))) return std::nullopt;
  return files::read(path.toStdString(), kMaxContents);
}

void LinuxWorkspace::openURL(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string LinuxWorkspace::desktopImageURLForScreen(Rect screen) const {
  const QRect native = screens_.toDevice(screen);
  const LinuxDesktopPictures::Area area{native.x(), native.y(), native.width(), native.height()};
  if (auto url = pictures_->settingURL(area)) return *url;
  const auto key = std::make_tuple(area.x, area.y, area.width, area.height);
  if (const auto found = rootPixmapURLs_.find(key); found != rootPixmapURLs_.end()) return found->second;
  std::string url = LinuxDesktopPictures::rootPixmapURL(area).value_or(std::string());
  rootPixmapURLs_.emplace(key, url);
  return url;
}

ImagePtr LinuxWorkspace::desktopImage(const std::string& url, Size bound) {
  if (LinuxDesktopPictures::isRootPixmapURL(url)) return LinuxDesktopPictures::captureRootPixmap(url);
  auto bytes = contentsOfURL(url);
  if (!bytes) return nullptr;
  // GNOME's setting may name a description of its pictures, Debian's
  // default among them, rather than a picture.
  if (const auto picture = LinuxDesktopPictures::describedPicture(*bytes, bound)) {
    bytes = contentsOfURL(*picture);
    if (!bytes) return nullptr;
  }
  return images_.imageWithData(*bytes, bound);
}

}  // namespace sg
