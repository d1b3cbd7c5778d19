#include "platform/linux/linux_workspace.h"

#include <QString>
#include <QUrl>

#include "platform/files.h"

namespace sg {

namespace {
constexpr std::size_t kMaxContents = 64 * 1024 * 1024;
}

std::optional<std::string> LinuxWorkspace::contentsOfURL(const std::string& url) const {
  if (!url.empty() && url.front() == '/') return files::read(url, kMaxContents);
  const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
  if (!parsed.isValid() || !parsed.isLocalFile()) return std::nullopt;
  // A host other than this machine would name a remote file.
  if (!parsed.host().isEmpty() && parsed.host() != QLatin1String("localhost")) return std::nullopt;
  const QString path = parsed.toLocalFile();
  if (path.isEmpty() || !path.startsWith(QLatin1Char('/'))) return std::nullopt;
  return files::read(path.toStdString(), kMaxContents);
}

}  // namespace sg
