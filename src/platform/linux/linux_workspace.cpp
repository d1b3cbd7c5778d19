#include "platform/linux/linux_workspace.h"

#include <QDesktopServices>
#include <QRect>
#include <QString>
#include <QUrl>

#include "platform/files.h"
#include "platform/linux/linux_desktop_pictures.h"
#include "platform/linux/linux_images.h"
#include "platform/linux/linux_screens.h"

namespace sg {

namespace {
constexpr std::size_t kMaxContents = std::size_t{64} * 1024 * 1024;
}

LinuxWorkspace::LinuxWorkspace(const LinuxScreens& screens, LinuxImages& images)
    : screens_(screens), images_(images), pictures_(std::make_unique<LinuxDesktopPictures>()) {}

LinuxWorkspace::~LinuxWorkspace() = default;

std::optional<std::string> LinuxWorkspace::contentsOfURL(const std::string& url) const {
  // An embedded NUL would cut the path short and name another file.
  if (url.find('\0') != std::string::npos) return std::nullopt;
  // A plain path skips URL parsing, so "/a%20b" opens the file of exactly that name.
  if (!url.empty() && url.front() == '/') return files::read(url, kMaxContents);
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.isLocalFile()) return std::nullopt;
  // A host other than this machine would name a remote file.
  if (!parsed.host().isEmpty() && parsed.host() != QLatin1String("localhost")) return std::nullopt;
  // "%00" passes the check above and turns into a NUL only here, so the decoded path is checked
  // again.
  const QString path = parsed.path(QUrl::FullyDecoded);
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0'))) return std::nullopt;
  return files::read(path.toStdString(), kMaxContents);
}

void LinuxWorkspace::openURL(const std::string& url) {
  QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string LinuxWorkspace::desktopImageURLForScreen(Rect screen) const {
  const QRect native = screens_.toNative(screen).toRect();
  return pictures_->urlForScreen({native.x(), native.y(), native.width(), native.height()});
}

ImagePtr LinuxWorkspace::desktopImage(const std::string& url, Size bound) {
  if (LinuxDesktopPictures::isRootPixmapURL(url)) return LinuxDesktopPictures::captureRootPixmap(url);
  auto bytes = contentsOfURL(url);
  if (!bytes) return nullptr;
  // GNOME's setting may name a description of its pictures, Debian's
  // default among them, rather than a picture.
  if (const auto picture = LinuxDesktopPictures::describedPicture(*bytes, bound)) {
    // Followed once only, under the same local-file rules; what it names is decoded as a picture.
    bytes = contentsOfURL(*picture);
    if (!bytes) return nullptr;
  }
  return images_.imageWithData(*bytes, bound);
}

}  // namespace sg
