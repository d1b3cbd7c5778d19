// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/dbus/linux_music_player.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/linux/qt/linux_images.h"

namespace sg {

namespace {

const QString kBusService = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kBusInterface = QStringLiteral("org.freedesktop.DBus");
const QString kNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
// playerctl's proxy of the other players, started by activation.
const QString kPlayerctld = QStringLiteral("org.mpris.MediaPlayer2.playerctld");
const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
// A player that hangs has its call given up after this; nothing waits for it.
constexpr int kCallTimeoutMs = 1000;
constexpr std::size_t kMaxArtworkBytes = std::size_t{16} * 1024 * 1024;
constexpr Size kArtworkBound{50, 50};

bool isPlayerName(const QString& name) {
  return name.startsWith(kNamePrefix) && name.size() > kNamePrefix.size() && name != kPlayerctld;
}

QDBusMessage busCall(const QString& method) {
  return QDBusMessage::createMethodCall(kBusService, kBusPath, kBusInterface, method);
}

QDBusMessage playerCall(const QString& owner, const QString& method, const QString& interface = kProperties) {
  QDBusMessage message = QDBusMessage::createMethodCall(owner, kPlayerPath, interface, method);
  // Sent to the unique name already, which nothing can start; said twice.
  message.setAutoStartService(false);
  return message;
}

bool isReply(const QDBusMessage& message, const char* signature) {
  return message.type() == QDBusMessage::ReplyMessage && message.signature() == QLatin1String(signature);
}

}  // namespace

double LinuxMusicPlayer::Player::positionAt(Clock::time_point now) const {
  double seconds = position;
  if (status == mpris::Status::playing) {
    seconds += std::chrono::duration<double>(now - positionTime).count() * rate;
  }
  if (!std::isfinite(seconds) || seconds < 0) return 0;
  return duration > 0 ? std::min(seconds, duration) : seconds;
}

LinuxMusicPlayer::LinuxMusicPlayer(LinuxImages& images) : images_(images) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  // From any sender: a player signals from its unique name, which is
  // matched to its player here, and naming a sender would make Qt ask for
  // its owner and wait.
  bus.connect(QString(), kBusPath, kBusInterface, QStringLiteral("NameOwnerChanged"), this,
              SLOT(nameOwnerChanged(QDBusMessage)));
  bus.connect(QString(), kPlayerPath, kProperties, QStringLiteral("PropertiesChanged"), this,
              SLOT(propertiesChanged(QDBusMessage)));
  bus.connect(QString(), kPlayerPath, kPlayerInterface, QStringLiteral("Seeked"), this,
              SLOT(seeked(QDBusMessage)));
  // Asked after the signals are subscribed: no player that comes meanwhile is missed.
  listPlayers();
}

LinuxMusicPlayer::~LinuxMusicPlayer() = default;

void LinuxMusicPlayer::listPlayers() {
  auto* watcher = new QDBusPendingCallWatcher(
      QDBusConnection::sessionBus().asyncCall(busCall(QStringLiteral("ListNames")), kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (!isReply(reply, "as")) return;
    for (const QString& name : reply.arguments().value(0).toStringList()) {
      if (isPlayerName(name)) askOwner(name);
    }
  });
}

void LinuxMusicPlayer::askOwner(const QString& name) {
  auto* watcher =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(
                                      busCall(QStringLiteral("GetNameOwner")) << name, kCallTimeoutMs),
                                  this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    // The bus tells of owners in order: a change it signalled before this
    // answer is older than the answer, and a later one comes after it.
    const QDBusMessage reply = call->reply();
    if (isReply(reply, "s")) setOwner(name, reply.arguments().value(0).toString());
  });
}

void LinuxMusicPlayer::nameOwnerChanged(const QDBusMessage& signal) {
  // Only the bus itself tells who owns a name.
  if (signal.service() != kBusService || signal.signature() != QLatin1String("sss")) return;
  const QList<QVariant> arguments = signal.arguments();
  const QString name = arguments.value(0).toString();
  if (isPlayerName(name)) setOwner(name, arguments.value(2).toString());
}

void LinuxMusicPlayer::setOwner(const QString& name, const QString& owner) {
  if (owner.isEmpty()) {
    if (players_.erase(name) != 0) changed();
    return;
  }
  Player& player = players_[name];
  if (player.owner == owner) return;
  player = Player{};
  player.owner = owner;
  player.serial = ++serials_;
  changed();
  fetchProperties(name);
}

LinuxMusicPlayer::Player* LinuxMusicPlayer::find(const QString& name, std::uint64_t serial) {
  const auto found = players_.find(name);
  return found != players_.end() && found->second.serial == serial ? &found->second : nullptr;
}

void LinuxMusicPlayer::forEachPlayerOf(const QString& owner,
                                       const std::function<void(const QString&, Player&)>& action) {
  for (auto& [name, player] : players_) {
    if (player.owner == owner) action(name, player);
  }
}

void LinuxMusicPlayer::askPlayer(const QString& name, bool Player::*pending, const QDBusMessage& message,
                                 const char* signature,
                                 std::function<void(const QString&, Player&, const QDBusMessage&)> use) {
  Player& player = players_.at(name);
  // An answer still to come tells at least all that was signalled before it.
  if (player.*pending) return;
  player.*pending = true;
  auto* watcher =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, name, pending, signature, use = std::move(use),
           serial = player.serial](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            // An answer to an owner the name has since left is dropped.
            Player* asked = find(name, serial);
            if (!asked) return;
            asked->*pending = false;
            const QDBusMessage reply = call->reply();
            if (isReply(reply, signature)) use(name, *asked, reply);
          });
}

void LinuxMusicPlayer::fetchProperties(const QString& name) {
  const QDBusMessage message = playerCall(players_.at(name).owner, QStringLiteral("GetAll"))
                               << kPlayerInterface;
  askPlayer(name, &Player::fetching, message, "a{sv}",
            [this](const QString& asked, Player& player, const QDBusMessage& reply) {
              if (const auto properties = mpris::dictionary(reply.arguments().value(0))) {
                apply(asked, player, *properties, true);
                player.answered = true;
                changed();
              }
            });
}

void LinuxMusicPlayer::askPosition(const QString& name) {
  const QDBusMessage message = playerCall(players_.at(name).owner, QStringLiteral("Get"))
                               << kPlayerInterface << QStringLiteral("Position");
  askPlayer(
      name, &Player::askingPosition, message, "v",
      [this](const QString&, Player& player, const QDBusMessage& reply) {
        if (const auto microseconds = mpris::number(mpris::variantContent(reply.arguments().value(0)))) {
          player.position = *microseconds / 1e6;
          player.positionTime = Clock::now();
          changed();
        }
      });
}

void LinuxMusicPlayer::propertiesChanged(const QDBusMessage& signal) {
  const QList<QVariant> arguments = signal.arguments();
  if (mpris::text(arguments.value(0)) != kPlayerInterface) return;
  const auto told = mpris::dictionary(arguments.value(1));
  const bool invalidated = arguments.value(2).metaType() == QMetaType::fromType<QStringList>() &&
                           !arguments.value(2).toStringList().isEmpty();
  forEachPlayerOf(signal.service(), [&](const QString& name, Player& player) {
    // A property whose new value is not told is asked for, with the rest.
    if (!player.answered || invalidated || !told) {
      fetchProperties(name);
      return;
    }
    apply(name, player, *told, false);
    changed();
  });
}

void LinuxMusicPlayer::seeked(const QDBusMessage& signal) {
  const auto microseconds = mpris::number(signal.arguments().value(0));
  forEachPlayerOf(signal.service(), [&](const QString& name, Player& player) {
    if (!microseconds) {
      askPosition(name);
      return;
    }
    player.position = *microseconds / 1e6;
    player.positionTime = Clock::now();
    changed();
  });
}

void LinuxMusicPlayer::apply(const QString& name, Player& player, const QVariantMap& properties, bool all) {
  const auto now = Clock::now();
  // The position so far, under the state that held until now.
  player.position = player.positionAt(now);
  player.positionTime = now;
  const auto has = [&](const char* key) { return all || properties.contains(QLatin1String(key)); };
  const auto value = [&](const char* key) { return properties.value(QLatin1String(key)); };
  bool moved = false;
  if (has("PlaybackStatus")) {
    const mpris::Status status = mpris::status(value("PlaybackStatus"));
    moved = moved || status != player.status;
    player.status = status;
  }
  if (has("Rate")) {
    const double rate = mpris::number(value("Rate")).value_or(1);
    moved = moved || rate != player.rate;
    player.rate = rate;
  }
  if (has("Metadata")) {
    mpris::Metadata track = mpris::metadata(value("Metadata"));
    if (track.trackId != player.trackId || track.title != player.title) {
      // Another track, which starts at its beginning until told otherwise.
      player.position = 0;
      moved = true;
    }
    player.trackId = std::move(track.trackId);
    player.title = std::move(track.title);
    player.duration = track.duration;
    player.artUrl = std::move(track.artUrl);
  }
  if (const auto microseconds = mpris::number(value("Position"))) {
    player.position = *microseconds / 1e6;
  } else if (moved && !all) {
    askPosition(name);
  }
}

void LinuxMusicPlayer::changed() {
  choose();
  if (notifying_) return;
  // Once for all that one pass of the loop brings: a player tells a
  // change in several signals.
  notifying_ = true;
  QTimer::singleShot(0, this, [this] {
    notifying_ = false;
    for (const auto& observer : observers_) observer();
  });
}

void LinuxMusicPlayer::choose() {
  const auto rank = [](const Player& player) {
    if (!player.answered) return 0;
    if (player.status == mpris::Status::playing) return 3;
    return player.title.empty() ? 1 : 2;
  };
  // The player shown stays shown until another one ranks above it, so that
  // the key that paused it starts it again; among the others the first by
  // name, so that the choice among idle players does not change.
  const auto shown = players_.find(shown_);
  int best = shown != players_.end() ? rank(shown->second) : 0;
  QString choice = best > 0 ? shown_ : QString();
  for (const auto& [name, player] : players_) {
    if (rank(player) > best) {
      best = rank(player);
      choice = name;
    }
  }
  shown_ = choice;
}

const LinuxMusicPlayer::Player* LinuxMusicPlayer::chosen() const {
  const auto shown = players_.find(shown_);
  return shown != players_.end() && shown->second.answered ? &shown->second : nullptr;
}

void LinuxMusicPlayer::tell(const QString& method) {
  const Player* player = chosen();
  if (!player) return;
  auto* watcher =
      new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(
                                      playerCall(player->owner, method, kPlayerInterface), kCallTimeoutMs),
                                  this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, name = shown_, serial = player->serial](QDBusPendingCallWatcher* call) {
            call->deleteLater();
            // What the player made of it, also from one that does not
            // signal it; whatever it answered.
            if (find(name, serial)) fetchProperties(name);
          });
}

void LinuxMusicPlayer::observeChanges(std::function<void()> observer) {
  observers_.push_back(std::move(observer));
}

void LinuxMusicPlayer::playPause() { tell(QStringLiteral("PlayPause")); }

void LinuxMusicPlayer::next() { tell(QStringLiteral("Next")); }

void LinuxMusicPlayer::previous() { tell(QStringLiteral("Previous")); }

ImagePtr LinuxMusicPlayer::artworkOf(const Player& player) const {
  if (player.artworkRead && player.artworkUrl == player.artUrl) return player.artwork;
  player.artworkRead = true;
  player.artworkUrl = player.artUrl;
  player.artwork = nullptr;
  // Only a file of this machine: a lock screen fetches nothing.
  const auto path = mpris::localFile(player.artUrl);
  const auto bytes = path ? files::read(*path, kMaxArtworkBytes) : std::nullopt;
  if (bytes) player.artwork = images_.imageWithData(*bytes, kArtworkBound);
  return player.artwork;
}

bool LinuxMusicPlayer::isRunning() const { return chosen() != nullptr; }

std::optional<Track> LinuxMusicPlayer::currentTrack() const {
  const Player* player = chosen();
  if (!player || player->title.empty()) return std::nullopt;
  return Track{player->title, artworkOf(*player), player->duration};
}

PlayerState LinuxMusicPlayer::playerState() const {
  const Player* player = chosen();
  return player ? mpris::playerState(player->status, player->rate) : PlayerState::stopped;
}

double LinuxMusicPlayer::playerPosition() const {
  const Player* player = chosen();
  return player ? player->positionAt(Clock::now()) : 0;
}

}  // namespace sg
