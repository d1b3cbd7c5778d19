#include "platform/linux/linux_workspace.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "platform/files.h"

namespace sg {

namespace {
constexpr std::size_t kMaxContents = std::size_t{64} * 1024 * 1024;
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

std::string LinuxWorkspace::desktopImageURLForScreen(Rect) const { return {}; }

ImagePtr LinuxWorkspace::desktopImage(const std::string&, Size) { return nullptr; }

}  // namespace sg
