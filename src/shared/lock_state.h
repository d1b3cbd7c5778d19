// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

// Where the lock stands. lockActive: the lock screen is up or going;
// locked: the desktop is locked down; unlocking: a correct unlock was
// entered since the last lock.
struct LockState {
  bool lockActive = false;
  bool locked = false;
  bool unlocking = false;
};

}  // namespace sg
