// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace sg {

// The first backlight of /sys/class/backlight (or of the folder that
// STILLGATE_BACKLIGHT_DIR names, for tests), read from its files and
// written through logind, which lets the session's user set it without
// root. Writes never wait for an answer. The level it had before we first
// changed it is kept on the root window until it is given back, so that a
// stillgate that dies with the panel dimmed or dark does not leave it so:
// the next one gives it back as it starts.
class LinuxBacklight {
 public:
  LinuxBacklight();
  explicit LinuxBacklight(const std::string& backlightFolder);

  bool present() const;
  // 0 to 1; 0 without a backlight.
  float level() const;
  // The request leaves from the event loop.
  void setLevel(float value);

 private:
  std::optional<std::uint32_t> rawLevel() const;
  void request(std::uint32_t level);
  void send(std::uint32_t level);

  std::string device_;  // folder of the backlight, empty without one
  QString name_;
  // Context of the bus callbacks, which end with this object.
  QObject context_;
  QString sessionPath_;
  bool resolving_ = false;
  std::optional<std::uint32_t> pending_;
  std::uint32_t mark_;                 // the root's property of the kept level
  std::optional<std::uint32_t> kept_;  // the level before we changed it
  // A level given back at the start reads as the level until the file
  // shows it: logind writes it a moment later.
  mutable std::optional<std::uint32_t> givenBack_;
};

}  // namespace sg
