// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_mpris_values.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QUrl>
#include <cmath>

namespace sg::mpris {

namespace {

// Turns the loosely typed values of D-Bus messages into checked C++ ones. dictionary, text, number
// and variantContent compare the exact stored type, where QVariant's own conversions would accept
// more. status, metadata and seconds build on them and put a default in place of a missing value,
// while displayTitle and localFile filter strings already extracted. No state is kept between
// calls.
constexpr qsizetype kMaxTitleCharacters = 256;
// Over thirty years: a placeholder of the player's, not a length.
constexpr double kMaxMicroseconds = 1e15;

// U+2028 and U+2029 separate lines and paragraphs but are not in the control category, so they are
// named one by one.
bool dropped(char32_t c) { return QChar::category(c) == QChar::Other_Control || c == 0x2028 || c == 0x2029; }

}  // namespace

std::optional<QVariantMap> dictionary(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QVariantMap>()) return value.toMap();
  if (value.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
  const auto argument = value.value<QDBusArgument>();
  // Reading a dictionary out of anything else is not safe.
  if (argument.currentSignature() != QLatin1String("a{sv}")) return std::nullopt;
  return qdbus_cast<QVariantMap>(argument);
}

std::optional<QString> text(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QString>()) return value.toString();
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
    return value.value<QDBusObjectPath>().path();
  return std::nullopt;
}

std::optional<double> number(const QVariant& value) {
  double result = 0;
  switch (value.metaType().id()) {
    case QMetaType::Double:
      result = value.toDouble();
      break;
    case QMetaType::LongLong:
      // Doubles hold whole numbers exactly up to 2^53, about 9e15, which is above the longest
      // length that seconds accepts.
      result = double(value.toLongLong());
      break;
    case QMetaType::ULongLong:
      result = double(value.toULongLong());
      break;
    case QMetaType::Int:
    case QMetaType::Short:
      result = value.toInt();
      break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
      result = value.toUInt();
      break;
    default:
      return std::nullopt;
  }
  // Stops NaN here, since it would pass the range checks in seconds, where each comparison with it
  // is false.
  if (!std::isfinite(result)) return std::nullopt;
  return result;
}

QVariant variantContent(const QVariant& value) {
  if (value.metaType() != QMetaType::fromType<QDBusVariant>()) return {};
  return value.value<QDBusVariant>().variant();
}

Status status(const QVariant& value) {
  const QString name = text(value).value_or(QString());
  if (name == QLatin1String("Playing")) return Status::playing;
  if (name == QLatin1String("Paused")) return Status::paused;
  return Status::stopped;
}

// Slow playback is still playing: a rate of 0.5 gives playing, 1.5 fastForwarding and -1
// rewinding.
PlayerState playerState(Status status, double rate) {
  switch (status) {
    case Status::playing:
      if (rate > 1) return PlayerState::fastForwarding;
      if (rate < 0) return PlayerState::rewinding;
      return PlayerState::playing;
    case Status::paused:
      return PlayerState::paused;
    case Status::stopped:
      break;
  }
  return PlayerState::stopped;
}

Metadata metadata(const QVariant& value) {
  // A value that is no dictionary becomes an empty map, so each lookup below yields an invalid
  // QVariant and the field its default.
  const QVariantMap fields = dictionary(value).value_or(QVariantMap());
  const auto field = [&](const char* key) { return fields.value(QLatin1String(key)); };
  return {.trackId = text(field("mpris:trackid")).value_or(QString()),
          .title = displayTitle(text(field("xesam:title")).value_or(QString())),
          .duration = seconds(field("mpris:length")),
          .artUrl = text(field("mpris:artUrl")).value_or(QString())};
}

std::string displayTitle(const QString& title) {
  QString result;
  qsizetype kept = 0;
  // The limit counts whole code points that are kept, not UTF-16 units: a letter, a line break and
  // an emoji made of two surrogates are four units but count as two.
  for (qsizetype i = 0; i < title.size() && kept < kMaxTitleCharacters; ++i) {
    char32_t c = title.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
      c = QChar::surrogateToUcs4(title.at(i), title.at(i + 1));
      ++i;
    } else if (QChar::isSurrogate(c)) {
      // A surrogate without its partner is no character and has no valid UTF-8 form.
      c = QChar::ReplacementCharacter;
    }
    if (dropped(c)) continue;
    result.append(QString::fromUcs4(&c, 1));
    ++kept;
  }
  return result.toStdString();
}

double seconds(const QVariant& microseconds) {
  const auto count = number(microseconds);
  // 215000000 gives 215 seconds; 0 also stands for an unknown length.
  if (!count || *count < 0 || *count > kMaxMicroseconds) return 0;
  return *count / 1e6;
}

std::optional<std::string> localFile(const QString& url) {
  // An embedded NUL would cut the path short and name another file.
  if (url.contains(QChar(u'\0'))) return std::nullopt;
  const QUrl parsed(url, QUrl::StrictMode);
  // A bare path such as /tmp/a.png has no scheme and is refused too.
  if (!parsed.isValid() || parsed.scheme() != QLatin1String("file")) return std::nullopt;
  // A host other than this machine would name a remote file.
  if (!parsed.host().isEmpty() && parsed.host() != QLatin1String("localhost")) return std::nullopt;
  const QString path = parsed.path(QUrl::FullyDecoded);
  // Checked again after decoding, because %00 in the URL turns into a NUL only in the decoded
  // path.
  if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(u'\0'))) return std::nullopt;
  return path.toStdString();
}

}  // namespace sg::mpris
