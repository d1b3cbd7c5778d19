// SPDX-License-Identifier: GPL-3.0-or-later
// What a music player tells over MPRIS, as the lock screen's music panel
// shows it: a PlaybackStatus, a Rate, a Position and a Metadata of any
// D-Bus types, nested in variants and dictionaries or not, with titles of
// any UTF-16, broken or not, read as the backend reads them and drawn by
// the panel of a locked screen. The panel's text must be one line of
// whole UTF-8 without control characters.
#include <QCoreApplication>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/linux/dbus/linux_mpris_values.h"
#include "started_controller.h"
#include "support/files_on_disk.h"

namespace {

using namespace sg;
using fuzz::fail;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t next() { return empty() ? 0 : data_[at_++]; }
  std::uint64_t wide() {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value = value << 8 | next();
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr const char* kFields[] = {"mpris:trackid", "xesam:title",    "mpris:length", "mpris:artUrl",
                                   "xesam:artist",  "PlaybackStatus", "Rate",         "Position"};
constexpr const char* kWords[] = {"Playing", "Paused", "Stopped", "file:///tmp/cover.jpg",
                                  "/org/mpris/track/1"};
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNumbers[] = {0, -1, 1e15, 1e15 + 1, 3.5e8, kNan, kInfinity, -kInfinity, 1e308, 2, 0.5};

QString text(Bytes& in) {
  if (in.next() % 3 == 0) return QString::fromLatin1(kWords[in.next() % std::size(kWords)]);
  QString result;
  for (int n = in.next() % 300; n > 0 && !in.empty(); --n) {
    const std::uint8_t kind = in.next();
    // Mostly plain letters, with controls, line separators, surrogates
    // alone or in pairs, and characters beyond the first plane.
    if (kind < 128)
      result.append(QChar(char16_t(0x20 + kind % 0x5F)));
    else if (kind < 160)
      result.append(QChar(char16_t(kind % 0x20)));
    else if (kind < 176)
      result.append(QChar(char16_t(0x2028 + kind % 2)));
    else
      result.append(QChar(char16_t(in.next() << 8 | in.next())));
  }
  return result;
}

QVariant value(Bytes& in, int depth) {
  switch (in.next() % (depth < 3 ? 12 : 10)) {
    case 0:
      return text(in);
    case 1:
      return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/mpris/") + QString::number(in.next())));
    case 2:
      return kNumbers[in.next() % std::size(kNumbers)];
    case 3:
      return qlonglong(in.wide());
    case 4:
      return qulonglong(in.wide());
    case 5:
      return int(std::int32_t(in.wide()));
    case 6:
      return uint(in.wide());
    case 7:
      return bool(in.next() % 2);
    case 8:
      return QStringList{text(in), text(in)};
    case 9:
      return QVariant::fromValue(std::bit_cast<double>(in.wide()));
    case 10:
      return QVariant::fromValue(QDBusVariant(value(in, depth + 1)));
    default: {
      QVariantMap map;
      for (int n = in.next() % 6; n > 0; --n)
        map.insert(in.next() % 2 ? QString::fromLatin1(kFields[in.next() % std::size(kFields)]) : text(in),
                   value(in, depth + 1));
      return map;
    }
  }
}

bool controlFree(const std::string& text) {
  const QString shown = QString::fromStdString(text);
  if (shown.toStdString() != text) return false;  // not whole UTF-8
  for (const QChar c : shown)
    if (c.category() == QChar::Other_Control || c == QChar(0x2028) || c == QChar(0x2029)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int argc = 1;
  static char name[] = "mpris_metadata";
  static char* argv[] = {name, nullptr};
  static const QCoreApplication application(argc, argv);
  Bytes in(data, size);
  fuzz::homesInMemory();
  const QVariant status = value(in, 0);
  const QVariant rate = value(in, 0);
  const QVariant position = value(in, 0);
  const QVariant metadata = value(in, 0);

  const mpris::Metadata track = mpris::metadata(metadata);
  if (!std::isfinite(track.duration) || track.duration < 0) fail("a track's length is no length");
  if (!controlFree(track.title)) fail("a title is not one line of whole text");

  fuzz::StartedController controller;
  test::writeDictionary(controller.propertiesPath(), {{"showMusic", true}, {"showTime", true}});
  test::writeText(controller.settingsPath(), plist::toXml(PlistValue(PlistArray{"a"})).value());
  auto& player = controller.platform.music;
  player.running = true;
  player.track = Track{track.title, nullptr, track.duration};
  player.state = mpris::playerState(mpris::status(status), mpris::number(rate).value_or(1));
  player.position = mpris::number(position).value_or(0) / 1e6;
  controller.start();
  controller.delegate->lock();
  controller.platform.loop.advance(2);
  player.change();
  // Past the end of the track, which redraws the panel, within ten minutes.
  controller.platform.loop.advance(std::min(track.duration, 600.0) + 1);
  if (!controlFree(controller.delegate->elements().musicText->stringValue()))
    fail("the music panel's text is not one line of whole text");
  controller.delegate->lockController().unlock();
  controller.platform.loop.advance(2);
  return 0;
}
