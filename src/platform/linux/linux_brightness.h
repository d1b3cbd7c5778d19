#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/services/brightness.h"

namespace sg {

// The first backlight of /sys/class/backlight, read from its files and
// written through logind, which lets the session's user set it without
// root. Writes never wait for an answer.
class LinuxBrightness : public Brightness {
 public:
  explicit LinuxBrightness(const std::string& backlightFolder = "/sys/class/backlight");

  float brightness() const override;
  // May be called from any thread; the request leaves from the main thread.
  void setBrightness(float value) override;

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
