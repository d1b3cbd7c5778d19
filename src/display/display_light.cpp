// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display_light.h"

namespace sg {

namespace {

const char* offLine(DisplayLight::Way way) {
  if (!way) return "The display cannot be turned off: there is no backlight, no DPMS and no gamma.";
  switch (*way) {
    case DisplayControl::backlight:
      return "The display is turned off by its backlight.";
    case DisplayControl::dpms:
      return "The monitors are turned off by DPMS.";
    case DisplayControl::gamma:
      return "The monitors are darkened by their gamma: there is no backlight and no DPMS.";
  }
  return "";
}

const char* dimLine(DisplayLight::Way way) {
  if (!way) return "The display cannot be dimmed: there is no backlight and no gamma.";
  return *way == DisplayControl::backlight ? "The display is dimmed by its backlight."
                                           : "The monitors are dimmed by their gamma: there is no backlight.";
}

}  // namespace

DisplayLight::Way DisplayLight::first(std::initializer_list<DisplayControl> ways) const {
  for (const DisplayControl way : ways)
    if (brightness_.offers(way)) return way;
  return std::nullopt;
}

DisplayLight::OffWays DisplayLight::forTurningOff() {
  const OffWays ways{first({DisplayControl::backlight, DisplayControl::dpms, DisplayControl::gamma}),
                     first({DisplayControl::backlight, DisplayControl::gamma})};
  tell(toldOff_, ways.off, offLine(ways.off));
  return ways;
}

DisplayLight::Way DisplayLight::forDimming() {
  const Way way = first({DisplayControl::backlight, DisplayControl::gamma});
  tell(toldDim_, way, dimLine(way));
  return way;
}

void DisplayLight::tell(Told& told, Way way, const char* line) {
  if (told.ever && told.way == way) return;
  told = {true, way};
  log_.log(line);
}

float DisplayLight::level(Way way) const { return way ? brightness_.brightness(*way) : 0; }

void DisplayLight::set(Way way, float value) {
  if (way) brightness_.setBrightness(*way, value);
}

}  // namespace sg
