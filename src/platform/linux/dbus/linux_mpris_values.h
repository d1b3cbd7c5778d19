// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <string>

#include "platform/services/music_player.h"

// The values an MPRIS player sends, read without trusting their D-Bus
// types: a value of another type than the one expected counts as missing.
namespace sg::mpris {

enum class Status { stopped, playing, paused };

// A dictionary of type a{sv}, as it comes inside a message or a variant.
std::optional<QVariantMap> dictionary(const QVariant& value);
// A string, or an object path (what some players send as a track id).
std::optional<QString> text(const QVariant& value);
// A finite number of any of the numeric D-Bus types.
std::optional<double> number(const QVariant& value);
// The content of a variant (type v), none for anything else.
QVariant variantContent(const QVariant& value);

Status status(const QVariant& value);
// What the lock screen shows of a player that has this status and plays at
// this rate.
PlayerState playerState(Status status, double rate);

// What a player's Metadata (a{sv}) tells of its track; a field of another
// type than expected, or the whole of another type, counts as missing.
struct Metadata {
  QString trackId;
  std::string title;    // displayTitle's
  double duration = 0;  // seconds
  QString artUrl;
};
Metadata metadata(const QVariant& value);
// A title fit for one line of the lock screen: control characters and line
// breaks dropped, broken characters replaced, at most 256 characters.
std::string displayTitle(const QString& title);
// Seconds from a count of microseconds; 0 for a missing, negative or
// absurd count.
double seconds(const QVariant& microseconds);
// The file a file:// URL of this machine names, none for any other URL.
std::optional<std::string> localFile(const QString& url);

}  // namespace sg::mpris
