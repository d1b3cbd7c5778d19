// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

namespace sg {

// The gamma of the monitors' CRTCs (RandR), scaled to dim or darken them.
// The ramps they had before the first scaling are kept, here and on the
// root window, until they are given back exactly: a stillgate that dies
// while they are scaled leaves them on the root, and the next one puts
// them back as it starts, so that it never takes dimmed ramps for the
// monitors' own.
class X11Gamma {
 public:
  X11Gamma();

  // At least one CRTC that drives a monitor has a gamma ramp. Asked of the
  // server again only once the screens changed: each lock asks, before its
  // windows are up.
  bool offered() const;
  // 1 while the monitors have their own ramps.
  float level() const { return level_; }
  // Below 1, every ramp kept at the first scaling times the level; 1 and
  // above, the kept ramps given back.
  void setLevel(float level);

  struct Ramps {
    std::uint32_t crtc = 0;
    std::vector<std::uint16_t> red, green, blue;
  };

 private:
  void keep();
  void giveBack();

  std::uint32_t name_;  // of the property on the root that holds the kept ramps
  std::vector<Ramps> kept_;
  float level_ = 1;
  mutable std::optional<bool> offered_;
  QObject context_;
};

}  // namespace sg
