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
// root. Writes never wait for an answer.
class LinuxBacklight {
 public:
  LinuxBacklight();
  explicit LinuxBacklight(const std::string& backlightFolder);

  bool present() const;
  // 0 to 1; 0 without a backlight.
  float level() const;
  // May be called from any thread; the request leaves from the main thread.
  void setLevel(float value);

 private:
  void request(std::uint32_t level);
  void send(std::uint32_t level);

  std::string device_;  // folder of the backlight, empty without one
  QString name_;
  // Context of the bus callbacks, which end with this object.
  QObject context_;
  QString sessionPath_;
  bool resolving_ = false;
  std::optional<std::uint32_t> pending_;
};

}  // namespace sg
