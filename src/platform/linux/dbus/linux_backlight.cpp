// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_backlight.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files.h"
#include "platform/linux/x11/x11_display.h"

namespace sg {

namespace {

// Reads a backlight's level from its files and writes it through D-Bus calls to logind. setLevel
// turns a fraction into a raw level, keeps or clears the earlier level on the X root window, and
// passes the new one to request, which looks up the session path once and then hands levels to
// send. The constructor requests again a level it finds left on the root. Readings go through
// rawLevel, which may answer with that level instead of the file's.
const QString kLogin = QStringLiteral("org.freedesktop.login1");

std::optional<double> readLevel(const std::string& file) {
  const std::optional<std::string> text = files::read(file, 64);
  if (!text) return std::nullopt;
  // strtod stops at the first character that is no number, so "120" with a line break reads as
  // 120; end stays at the start only when there is no number at all.
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  if (end == text->c_str()) return std::nullopt;
  return value;
}

std::string firstBacklight(const std::string& folder) {
  std::vector<std::string> devices;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    devices.push_back(entry.path().string());
  }
  // A directory lists its entries in no set order; taking the smallest path picks the same device
  // at each start.
  return devices.empty() ? std::string() : *std::min_element(devices.begin(), devices.end());
}

std::string defaultBacklightFolder() {
  const char* folder = std::getenv("STILLGATE_BACKLIGHT_DIR");
  return folder && *folder ? folder : "/sys/class/backlight";
}

}  // namespace

LinuxBacklight::LinuxBacklight() : LinuxBacklight(defaultBacklightFolder()) {}

LinuxBacklight::LinuxBacklight(const std::string& backlightFolder)
    : device_(firstBacklight(backlightFolder)),
      name_(QString::fromStdString(std::filesystem::path(device_).filename().string())),
      mark_(X11Display::atom("_STILLGATE_BACKLIGHT")) {
  const std::optional<std::uint32_t> left = X11Display::rootNumber(mark_);
  if (!left) return;
  // Removed before the check for a backlight, so a level left behind is used at most once.
  X11Display::deleteRootProperty(mark_);
  if (!present()) return;
  givenBack_ = left;
  QMetaObject::invokeMethod(
      &context_, [this, level = *left] { request(level); }, Qt::AutoConnection);
}

bool LinuxBacklight::present() const {
  if (device_.empty()) return false;
  const std::optional<double> maximum = readLevel(device_ + "/max_brightness");
  // A brightness of 0 still counts as present: the test is whether the file could be read, not its
  // value.
  return maximum && *maximum > 0 && readLevel(device_ + "/brightness");
}

std::optional<std::uint32_t> LinuxBacklight::rawLevel() const {
  if (device_.empty()) return std::nullopt;
  const std::optional<double> level = readLevel(device_ + "/brightness");
  if (!level || !(*level >= 0) || *level > UINT32_MAX) return std::nullopt;
  const auto now = static_cast<std::uint32_t>(std::lround(*level));
  if (givenBack_ && *givenBack_ == now) givenBack_.reset();
  return givenBack_ ? givenBack_ : now;
}

float LinuxBacklight::level() const {
  const std::optional<std::uint32_t> level = rawLevel();
  const std::optional<double> maximum =
      device_.empty() ? std::nullopt : readLevel(device_ + "/max_brightness");
  if (!level || !maximum || !(*maximum > 0)) return 0;
  return static_cast<float>(std::clamp(*level / *maximum, 0.0, 1.0));
}

void LinuxBacklight::setLevel(float value) {
  if (device_.empty() || !std::isfinite(value)) return;
  const std::optional<double> maximum = readLevel(device_ + "/max_brightness");
  if (!maximum || !(*maximum > 0) || *maximum > UINT32_MAX) return;
  // Rounded to the nearest step: 0.5 of a maximum of 255 is 127.5, which becomes 128.
  const auto level = static_cast<std::uint32_t>(std::lround(std::clamp(double(value), 0.0, 1.0) * *maximum));
  // Read before givenBack_ is cleared; otherwise a level still on its way back would be missed and
  // the file's old one kept in its place.
  const std::optional<std::uint32_t> now = rawLevel();
  givenBack_.reset();
  // Only the first change is kept: going 200, 50, 0 keeps 200 throughout, and setting 200 again
  // clears it and the root's property.
  if (kept_ && level == *kept_) {
    kept_.reset();
    X11Display::deleteRootProperty(mark_);
  } else if (!kept_ && now && level != *now) {
    // On the root before the level changes.
    kept_ = now;
    X11Display::setRootNumber(mark_, *now);
  }
  QMetaObject::invokeMethod(
      &context_, [this, level] { request(level); }, Qt::AutoConnection);
}

void LinuxBacklight::request(std::uint32_t level) {
  if (!sessionPath_.isEmpty()) {
    send(level);
    return;
  }
  // Only the latest level matters once the session is known.
  pending_ = level;
  // One lookup serves all requests made while it runs: of 100, 60 and 30, only 30 is sent.
  if (resolving_) return;
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return;
  const QByteArray sessionId = qgetenv("XDG_SESSION_ID");
  const QString manager = QStringLiteral("/org/freedesktop/login1");
  const QString interface = QStringLiteral("org.freedesktop.login1.Manager");
  QDBusMessage query =
      sessionId.isEmpty()
          ? QDBusMessage::createMethodCall(kLogin, manager, interface, QStringLiteral("GetSessionByPID"))
                << static_cast<uint>(::getpid())
          : QDBusMessage::createMethodCall(kLogin, manager, interface, QStringLiteral("GetSession"))
                << QString::fromLocal8Bit(sessionId);
  resolving_ = true;
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(query), &context_);
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &context_, [this, watcher] {
    watcher->deleteLater();
    resolving_ = false;
    const QDBusPendingReply<QDBusObjectPath> reply = *watcher;
    // Without a session the level is dropped; the next request asks again.
    const std::optional<std::uint32_t> latest = pending_;
    pending_.reset();
    if (!reply.isValid() || !latest) return;
    sessionPath_ = reply.value().path();
    send(*latest);
  });
}

void LinuxBacklight::send(std::uint32_t level) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(kLogin, sessionPath_, QStringLiteral("org.freedesktop.login1.Session"),
                                     QStringLiteral("SetBrightness"))
      << QStringLiteral("backlight") << name_ << level;
  QDBusConnection::systemBus().asyncCall(call);
}

}  // namespace sg
