// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <optional>

#include "platform/services/brightness.h"
#include "platform/services/log.h"

namespace sg {

// Which way the display is turned off and which way it is dimmed, from
// what it offers: its backlight where it has one; otherwise the monitors
// are turned off by DPMS and dimmed by their gamma, which also darkens
// them where there is no DPMS. Each lock picks its ways as it begins and
// keeps them to its end, so that what changed the light also gives it
// back. The log says which way serves each purpose, when it is first
// picked and whenever that changes.
class DisplayLight {
 public:
  using Way = std::optional<DisplayControl>;
  struct OffWays {
    Way off;
    // The way of the level that comes back when the display is turned on.
    Way level;
  };

  DisplayLight(Brightness& brightness, Log& log) : brightness_(brightness), log_(log) {}

  OffWays forTurningOff();
  Way forDimming();
  // Without a way the level reads as 0 and is never written.
  float level(Way way) const;
  void set(Way way, float value);

 private:
  struct Told {
    bool ever = false;
    Way way;
  };
  Way first(std::initializer_list<DisplayControl> ways) const;
  void tell(Told& told, Way way, const char* line);

  Brightness& brightness_;
  Log& log_;
  Told toldOff_;
  Told toldDim_;
};

}  // namespace sg
