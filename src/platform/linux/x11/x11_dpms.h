// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace sg {

// The monitors' power through DPMS, where the X server offers it. Only
// monitors of a server with DPMS enabled can be forced off: where it was
// disabled we enable it and disable it again once they are back on, and a
// mark on the root window says so meanwhile, so that the next stillgate
// disables it as it starts if this one died before.
class X11Dpms {
 public:
  X11Dpms();

  bool offered() const;
  bool isOn() const;
  void setOn(bool on);

 private:
  std::uint32_t mark_;  // the name of the root's property
  bool enabledByUs_ = false;
};

}  // namespace sg
