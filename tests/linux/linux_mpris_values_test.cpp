// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_mpris_values.h"

#include <gtest/gtest.h>

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>
#include <cmath>

namespace sg::test {
namespace {

// Checks how the loosely typed values a media player sends over D-Bus become a track and a state
// to show. A metadata map is turned into plain fields, and a value of an unexpected type leaves
// its field empty or zero instead of failing. The state shown is worked out from the playback
// status together with the rate. The tests share no state and need no bus, since they pass the
// values in directly.
TEST(MprisValues, MetadataOfTheExpectedTypesNamesTheTrack) {
  const QVariantMap fields{
      {QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/track/7")))},
      {QStringLiteral("xesam:title"), QStringLiteral("Line\none\u2028\x01 ok")},
      {QStringLiteral("mpris:length"), qlonglong(90'500'000)},
      {QStringLiteral("mpris:artUrl"), QStringLiteral("file:///tmp/cover.jpg")},
  };
  const mpris::Metadata track = mpris::metadata(fields);
  EXPECT_EQ(track.trackId, QStringLiteral("/track/7"));
  // The newline, the line separator U+2028 and the control character are dropped without a
  // replacement; the ordinary space before "ok" stays.
  EXPECT_EQ(track.title, "Lineone ok");
  // MPRIS gives lengths in microseconds: 90,500,000 of them are 90.5 seconds.
  EXPECT_EQ(track.duration, 90.5);
  EXPECT_EQ(track.artUrl, QStringLiteral("file:///tmp/cover.jpg"));
}

TEST(MprisValues, MetadataOfOtherTypesCountsAsMissing) {
  const QVariantMap fields{
      {QStringLiteral("mpris:trackid"), 7},
      {QStringLiteral("xesam:title"), QStringList{QStringLiteral("a"), QStringLiteral("b")}},
      {QStringLiteral("mpris:length"), std::nan("")},
      {QStringLiteral("mpris:artUrl"), QVariant::fromValue(QDBusVariant(QStringLiteral("file:///x")))},
  };
  // A map whose values have the wrong types, a string in place of a map, and an invalid variant
  // must all give the same empty track.
  for (const QVariant& value : {QVariant(fields), QVariant(QStringLiteral("a{sv}")), QVariant()}) {
    const mpris::Metadata track = mpris::metadata(value);
    EXPECT_TRUE(track.trackId.isEmpty());
    EXPECT_EQ(track.title, "");
    EXPECT_EQ(track.duration, 0);
    EXPECT_TRUE(track.artUrl.isEmpty());
  }
}

TEST(MprisValues, TheStateShownFollowsTheStatusAndTheRate) {
  struct Case {
    mpris::Status status;
    double rate;
    PlayerState shown;
  };
  // The rate counts only while playing: 1.5 shows as fast forwarding and -1 as rewinding, but 0
  // still shows as playing, and a paused player at rate 2 stays paused.
  const Case cases[] = {
      {mpris::Status::playing, 1, PlayerState::playing},
      {mpris::Status::playing, 1.5, PlayerState::fastForwarding},
      {mpris::Status::playing, -1, PlayerState::rewinding},
      {mpris::Status::playing, 0, PlayerState::playing},
      {mpris::Status::paused, 2, PlayerState::paused},
      {mpris::Status::stopped, 1, PlayerState::stopped},
  };
  for (const auto& c : cases) EXPECT_EQ(mpris::playerState(c.status, c.rate), c.shown) << c.rate;
}

}  // namespace
}  // namespace sg::test
