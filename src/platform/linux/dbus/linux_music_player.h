// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/linux/dbus/linux_mpris_values.h"
#include "platform/services/music_player.h"

namespace sg {

class LinuxImages;

// The MPRIS 2 player of the session bus that plays, else one with a
// track, else any; among equals the one shown until now, else the first by
// name. What each player tells is kept from its signals and from calls
// whose answers are never waited for, so that asking never touches the bus
// and a player that hangs holds up nothing. A player is followed from its
// name's coming onto the bus to its leaving it.
class LinuxMusicPlayer : public QObject, public MusicPlayer {
  Q_OBJECT

 public:
  explicit LinuxMusicPlayer(LinuxImages& images);
  ~LinuxMusicPlayer() override;

  bool isRunning() const override;
  std::optional<Track> currentTrack() const override;
  PlayerState playerState() const override;
  double playerPosition() const override;
  void observeChanges(std::function<void()> observer) override;
  void playPause() override;
  void next() override;
  void previous() override;

 private slots:
  void nameOwnerChanged(const QDBusMessage& signal);
  void propertiesChanged(const QDBusMessage& signal);
  void seeked(const QDBusMessage& signal);

 private:
  using Clock = std::chrono::steady_clock;

  struct Player {
    // The unique name that owns the player's name; every call goes to it.
    QString owner;
    // Tells this owner's answers from those of an earlier owner of the name.
    std::uint64_t serial = 0;
    // Only a player that has told its properties is chosen.
    bool answered = false;
    bool fetching = false;
    bool askingPosition = false;
    mpris::Status status = mpris::Status::stopped;
    double rate = 1;
    QString trackId;
    std::string title;
    double duration = 0;
    QString artUrl;
    // Seconds, as last read at positionTime; the player does not signal it.
    double position = 0;
    Clock::time_point positionTime;
    // The picture of artworkUrl, decoded at the first ask after a change.
    mutable bool artworkRead = false;
    mutable QString artworkUrl;
    mutable ImagePtr artwork;

    double positionAt(Clock::time_point now) const;
  };

  void listPlayers();
  void askOwner(const QString& name);
  void setOwner(const QString& name, const QString& owner);
  // Asks the player, one question of a kind at a time (`pending`), and
  // hands an answer of the signature to `use` while the name still has the
  // owner that was asked.
  void askPlayer(const QString& name, bool Player::*pending, const QDBusMessage& message,
                 const char* signature,
                 std::function<void(const QString&, Player&, const QDBusMessage&)> use);
  void fetchProperties(const QString& name);
  void askPosition(const QString& name);
  // Properties of the player interface; `all` when they are the whole set,
  // where a property left out is at its default.
  void apply(const QString& name, Player& player, const QVariantMap& properties, bool all);
  void forEachPlayerOf(const QString& owner, const std::function<void(const QString&, Player&)>& action);
  Player* find(const QString& name, std::uint64_t serial);
  // After anything that a player tells or its name's owner changes.
  void changed();
  void choose();
  const Player* chosen() const;
  // A method of the player interface, called on the player chosen.
  void tell(const QString& method);
  ImagePtr artworkOf(const Player& player) const;

  LinuxImages& images_;
  std::map<QString, Player> players_;
  std::uint64_t serials_ = 0;
  // The name of the player chosen, if any.
  QString shown_;
  std::vector<std::function<void()>> observers_;
  bool notifying_ = false;
};

}  // namespace sg
