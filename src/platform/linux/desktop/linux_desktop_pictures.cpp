// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/desktop/linux_desktop_pictures.h"

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/linux/desktop/gsettings_schema.h"
#include "platform/linux/qt/linux_images.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_pixels.h"

namespace sg {

namespace {

// ---- the desktop's own setting ----

// A lock screen must not wait long on a desktop's settings service.
constexpr int kBusTimeoutMs = 200;

constexpr char kGnomeBackground[] = "org.gnome.desktop.background";

enum class Desktop { unknown, gsettings, xfce };

}  // namespace

// What the session's desktop keeps.
struct DesktopSettings {
  Desktop desktop = Desktop::unknown;
  std::unique_ptr<SchemaSettings> background;
  std::unique_ptr<SchemaSettings> interface;
};

namespace {

// The session's desktop as XDG_CURRENT_DESKTOP names it, and the settings
// of one that keeps its picture in GSettings. The table names those
// desktops and the schema each keeps it in.
void findDesktop(DesktopSettings& settings) {
  struct SettingsDesktop {
    const char* name;
    const char* schema;
  };
  static constexpr SettingsDesktop kSettingsDesktops[] = {
      {"GNOME", kGnomeBackground},
      {"Unity", kGnomeBackground},
      {"Budgie", kGnomeBackground},
      {"Pantheon", kGnomeBackground},
      {"X-Cinnamon", "org.cinnamon.desktop.background"},
  };
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  const QStringList names = QString::fromLocal8Bit(current ? current : "").split(QLatin1Char(':'));
  for (const QString& name : names) {
    if (name == QLatin1String("XFCE")) {
      settings.desktop = Desktop::xfce;
      return;
    }
    for (const SettingsDesktop& known : kSettingsDesktops)
      if (name == QLatin1String(known.name)) {
        settings.desktop = Desktop::gsettings;
        const auto gio = GioLibrary::load();
        settings.background = std::make_unique<SchemaSettings>(gio, known.schema);
        if (std::strcmp(known.schema, kGnomeBackground) == 0)
          settings.interface = std::make_unique<SchemaSettings>(gio, "org.gnome.desktop.interface");
        return;
      }
  }
}

// The picture URI a GSettings desktop shows: under a dark colour scheme its
// dark variant where it has one; none where it shows no picture.
std::optional<std::string> settingsPicture(const DesktopSettings& settings) {
  const SchemaSettings& background = *settings.background;
  if (background.text("picture-options") == "none") return std::nullopt;
  const bool dark = settings.interface && settings.interface->text("color-scheme") == "prefer-dark" &&
                    background.has("picture-uri-dark");
  return background.text(dark ? "picture-uri-dark" : "picture-uri");
}

QDBusMessage callBus(const QDBusMessage& message) {
  return QDBusConnection::sessionBus().call(message, QDBus::Block, kBusTimeoutMs);
}

bool hasOwner(const QString& name) {
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
  ask << name;
  const QDBusMessage reply = callBus(ask);
  return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

// The monitor of an area in device pixels, whose name xfdesktop names its
// backdrop after.
QString outputAt(const QRect& area) {
  QString containing;
  for (const auto& monitor : X11Display::monitors()) {
    QString name = QString::fromStdString(monitor.name);
    if (monitor.area == area) return name;
    if (containing.isEmpty() && monitor.area.contains(area.center())) containing = std::move(name);
  }
  return containing;
}

// XFCE's backdrop of the monitor, asked of xfconf only while it runs:
// asking would start it otherwise. Older xfdesktops number the monitors.
std::optional<QString> xfceBackdrop(const QRect& area) {
  if (!hasOwner(QStringLiteral("org.xfce.Xfconf"))) return std::nullopt;
  QStringList monitors;
  const QString output = outputAt(area);
  if (!output.isEmpty()) monitors << QStringLiteral("monitor") + output;
  monitors << QStringLiteral("monitor0");
  for (const QString& monitor : monitors) {
    QDBusMessage ask =
        QDBusMessage::createMethodCall(QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
                                       QStringLiteral("org.xfce.Xfconf"), QStringLiteral("GetProperty"));
    ask << QStringLiteral("xfce4-desktop")
        << QStringLiteral("/backdrop/screen0/%1/workspace0/last-image").arg(monitor);
    const QDBusMessage reply = callBus(ask);
    if (reply.type() != QDBusMessage::ReplyMessage) {
      // One wait on a service that does not answer is enough.
      if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")) break;
      continue;
    }
    QVariant value = reply.arguments().value(0);
    if (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) return value.toString();
  }
  return std::nullopt;
}

// The URL text of a local picture file. It changes with the file as well
// as with its name: a picture rewritten in place is a new picture.
std::optional<std::string> fileURL(const QString& uriOrPath) {
  QString path = uriOrPath;
  if (!path.startsWith(QLatin1Char('/'))) {
    const QUrl url(uriOrPath, QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) return std::nullopt;
    path = url.toLocalFile();
  }
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0'))) return std::nullopt;
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  QUrl url = QUrl::fromLocalFile(path);
  url.setFragment(QStringLiteral("%1.%2-%3")
                      .arg(qint64(info.st_mtim.tv_sec))
                      .arg(qint64(info.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                      .arg(qint64(info.st_size)));
  return url.toString(QUrl::FullyEncoded).toStdString();
}

// ---- the root window's pixmap ----

const char kRootPixmapScheme[] = "x-root-pixmap:";
// Rows and as many columns across the screen's part of the pixmap, for
// telling one picture from another in a reused pixmap. They go with one
// round trip, but each costs the server about as much as the round trip.
constexpr int kSampleLines = 4;
// A capture comes in strips, a few requested ahead, so that the server's
// answers never hold much more than the image itself.

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// Answers to requests with replies carry their errors, which then never
// reach Qt's event queue as events.
template <typename T, typename Cookie>
Reply<T> answer(T* (*reply)(xcb_connection_t*, Cookie, xcb_generic_error_t**), xcb_connection_t* c,
                Cookie cookie) {
  xcb_generic_error_t* error = nullptr;
  Reply<T> result{reply(c, cookie, &error)};
  std::free(error);
  return result;
}

// Where wallpaper setters leave the pixmap they painted, the older name
// last.
std::vector<xcb_atom_t> pixmapAtoms(xcb_connection_t* c) {
  static std::vector<xcb_atom_t> atoms;
  if (!atoms.empty()) return atoms;
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (const char* name : {"_XROOTPMAP_ID", "ESETROOT_PMAP_ID"})
    cookies.push_back(xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name));
  std::vector<xcb_atom_t> found;
  for (const auto& cookie : cookies) {
    const auto reply = answer(xcb_intern_atom_reply, c, cookie);
    if (reply) found.push_back(reply->atom);
  }
  if (found.size() == cookies.size()) atoms = found;
  return found;
}

std::optional<xcb_pixmap_t> rootPixmap(xcb_connection_t* c) {
  std::vector<xcb_get_property_cookie_t> cookies;
  for (const xcb_atom_t atom : pixmapAtoms(c))
    cookies.push_back(xcb_get_property(c, 0, X11Display::root(), atom, XCB_ATOM_PIXMAP, 0, 1));
  std::optional<xcb_pixmap_t> pixmap;
  for (const auto& cookie : cookies) {
    const auto reply = answer(xcb_get_property_reply, c, cookie);
    if (pixmap || !reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) continue;
    xcb_pixmap_t id = XCB_NONE;
    std::memcpy(&id, xcb_get_property_value(reply.get()), sizeof id);
    if (id != XCB_NONE) pixmap = id;
  }
  return pixmap;
}

struct PixmapShape {
  QRect bounds;
  uint8_t depth = 0;
};

// None when the pixmap has gone.
std::optional<PixmapShape> shape(xcb_connection_t* c, xcb_get_geometry_cookie_t cookie) {
  const auto reply = answer(xcb_get_geometry_reply, c, cookie);
  if (!reply) return std::nullopt;
  return PixmapShape{QRect(0, 0, reply->width, reply->height), reply->depth};
}

std::vector<xcb_get_image_cookie_t> requestSamples(xcb_connection_t* c, xcb_pixmap_t pixmap,
                                                   const QRect& area) {
  std::vector<xcb_get_image_cookie_t> cookies;
  for (int i = 0; i < kSampleLines; ++i) {
    const int y = area.y() + (2 * i + 1) * area.height() / (2 * kSampleLines);
    const int x = area.x() + (2 * i + 1) * area.width() / (2 * kSampleLines);
    cookies.push_back(requestImage(c, pixmap, QRect(area.x(), y, area.width(), 1)));
    cookies.push_back(requestImage(c, pixmap, QRect(x, area.y(), 1, area.height())));
  }
  return cookies;
}

void mix(uint64_t& hash, std::string_view bytes) {
  hash = (hash ^ std::hash<std::string_view>()(bytes)) * 0x100000001b3ULL;
}

// Every answer is read, also after a failed one. None when any failed, as
// it does where the pixmap does not reach over the whole area.
std::optional<uint64_t> samplesPrint(xcb_connection_t* c, const std::vector<xcb_get_image_cookie_t>& cookies,
                                     uint64_t hash) {
  bool failed = false;
  for (const auto& cookie : cookies) {
    const auto reply = answer(xcb_get_image_reply, c, cookie);
    if (!reply) {
      failed = true;
      continue;
    }
    mix(hash, std::string_view(reinterpret_cast<const char*>(xcb_get_image_data(reply.get())),
                               std::size_t(std::max(0, xcb_get_image_data_length(reply.get())))));
  }
  if (failed) return std::nullopt;
  return hash;
}

std::optional<std::string> rootPixmapURL(const QRect& screen) {
  xcb_connection_t* c = X11Display::connection();
  // X's requests take 16-bit coordinates.
  const QRect area = screen & QRect(0, 0, 32767, 32767);
  if (!c || area.isEmpty()) return std::nullopt;
  const auto pixmap = rootPixmap(c);
  if (!pixmap) return std::nullopt;
  // Most setters paint a pixmap the size of the root: its geometry and the
  // samples go together.
  const auto geometryCookie = xcb_get_geometry(c, *pixmap);
  const auto samples = requestSamples(c, *pixmap, area);
  const auto found = shape(c, geometryCookie);
  uint64_t hash = 0;
  if (found) {
    const int size[] = {found->bounds.width(), found->bounds.height(), found->depth};
    mix(hash, std::string_view(reinterpret_cast<const char*>(size), sizeof size));
  }
  auto print = samplesPrint(c, samples, hash);
  if (!found) return std::nullopt;
  const QRect covered = area & found->bounds;
  if (covered.isEmpty()) return std::nullopt;
  if (covered != area) print = samplesPrint(c, requestSamples(c, *pixmap, covered), hash);
  if (!print) return std::nullopt;
  return QStringLiteral("%1%2/%3x%4+%5+%6/%7")
      .arg(QLatin1String(kRootPixmapScheme))
      .arg(QStringLiteral("0x%1").arg(*pixmap, 8, 16, QLatin1Char('0')))
      .arg(covered.width())
      .arg(covered.height())
      .arg(covered.x())
      .arg(covered.y())
      .arg(*print, 16, 16, QLatin1Char('0'))
      .toStdString();
}

struct RootPixmapName {
  xcb_pixmap_t pixmap = XCB_NONE;
  QRect area;
};

std::optional<RootPixmapName> parseRootPixmapURL(const std::string& url) {
  static const QRegularExpression pattern(QStringLiteral(
      "^x-root-pixmap:0x([0-9a-f]{8})/(\\d{1,5})x(\\d{1,5})\\+(\\d{1,5})\\+(\\d{1,5})/[0-9a-f]{16}$"));
  const auto match = pattern.match(QString::fromStdString(url));
  if (!match.hasMatch()) return std::nullopt;
  RootPixmapName name{match.captured(1).toUInt(nullptr, 16),
                      QRect(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(2).toInt(),
                            match.captured(3).toInt())};
  if (name.area.isEmpty() || name.pixmap == XCB_NONE) return std::nullopt;
  return name;
}

// A <file> holds a path, or one per <size width= height=>: the smallest
// that covers the bound, else the largest.
std::optional<std::string> chosenFile(QXmlStreamReader& xml, Size bound) {
  QString plain;
  QString best;
  qint64 bestArea = -1;
  bool bestCovers = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::EndElement) break;
    if (token == QXmlStreamReader::Characters) plain += xml.text();
    if (token != QXmlStreamReader::StartElement) continue;
    if (xml.name() != QLatin1String("size")) {
      xml.skipCurrentElement();
      continue;
    }
    const qint64 width = xml.attributes().value(QLatin1String("width")).toLongLong();
    const qint64 height = xml.attributes().value(QLatin1String("height")).toLongLong();
    const QString path = xml.readElementText().trimmed();
    const bool covers = double(width) >= bound.width && double(height) >= bound.height;
    const qint64 area = width * height;
    const bool better = best.isEmpty() || (covers && (!bestCovers || area < bestArea)) ||
                        (!covers && !bestCovers && area > bestArea);
    if (path.isEmpty() || !better) continue;
    best = path;
    bestArea = area;
    bestCovers = covers;
  }
  const QString path = best.isEmpty() ? plain.trimmed() : best;
  if (xml.hasError() || path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

}  // namespace

LinuxDesktopPictures::LinuxDesktopPictures() : settings_(std::make_unique<DesktopSettings>()) {
  // Settings are opened here, not at the first lock: the backend's first
  // use loads a module.
  findDesktop(*settings_);
}

LinuxDesktopPictures::~LinuxDesktopPictures() = default;

std::optional<std::string> LinuxDesktopPictures::rootPixmapURL(Area screen) {
  return sg::rootPixmapURL(QRect(screen.x, screen.y, screen.width, screen.height));
}

bool LinuxDesktopPictures::namesRootPixmap(uint32_t atom) {
  xcb_connection_t* c = X11Display::connection();
  if (!c) return false;
  const auto atoms = pixmapAtoms(c);
  return atom != XCB_NONE && std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// The desktop that runs shows its own setting; any wallpaper setter leaves a
// root pixmap. A setting is never believed without its desktop: most systems
// have GNOME's schemas, with a default that nobody shows.
std::optional<std::string> LinuxDesktopPictures::settingURL(Area screen) const {
  const DesktopSettings& settings = *settings_;
  switch (settings.desktop) {
    case Desktop::gsettings:
      if (const auto uri = settingsPicture(settings)) return fileURL(QString::fromStdString(*uri));
      break;
    case Desktop::xfce:
      if (const auto path = xfceBackdrop(QRect(screen.x, screen.y, screen.width, screen.height)))
        return fileURL(*path);
      break;
    case Desktop::unknown:
      break;
  }
  return std::nullopt;
}

bool LinuxDesktopPictures::isRootPixmapURL(const std::string& url) {
  return url.starts_with(kRootPixmapScheme);
}

ImagePtr LinuxDesktopPictures::captureRootPixmap(const std::string& url) {
  xcb_connection_t* c = X11Display::connection();
  const auto name = parseRootPixmapURL(url);
  if (!c || !name) return nullptr;
  const auto found = shape(c, xcb_get_geometry(c, name->pixmap));
  if (!found || !readableDepth(xcb_get_setup(c), found->depth)) return nullptr;
  const QRect area = name->area & found->bounds;
  if (area.isEmpty()) return nullptr;
  auto image = readPixels(name->pixmap, found->depth, area);
  if (!image) return nullptr;
  return std::make_shared<Image>(std::string(), std::make_shared<LinuxImageData>(std::move(*image)));
}

std::optional<std::string> LinuxDesktopPictures::describedPicture(const std::string& bytes, Size bound) {
  // Pictures are binary, or SVG with another root element.
  const auto start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || bytes[start] != '<') return std::nullopt;
  QXmlStreamReader xml(QByteArray::fromStdString(bytes));
  if (!xml.readNextStartElement() || xml.name() != QLatin1String("background")) return std::nullopt;
  // A slide show starts with a still picture.
  while (xml.readNextStartElement()) {
    if (xml.name() != QLatin1String("static")) {
      xml.skipCurrentElement();
      continue;
    }
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String("file")) return chosenFile(xml, bound);
      xml.skipCurrentElement();
    }
  }
  return std::nullopt;
}

}  // namespace sg
