// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "shared/lock_state.h"

namespace sg {

class LockController;

// The icon in the status area: a plain click locks on release inside the
// icon; a right click, or a click with Control or Command held, opens the
// menu instead. The icon is highlighted while pressed or while the menu is
// open. While the lock screen is up the menu stays shut: it would take the
// keyboard from the lock.
class ViewForStatus : public StatusItemHandler {
 public:
  ViewForStatus(Platform& platform, const LockState& state, const MenuPtr& statusMenu, LockController& lock)
      : platform_(platform), state_(state), statusMenu_(statusMenu), lock_(lock) {}

  void mouseDown(std::uint64_t modifierFlags) override;
  void mouseUp(bool inside) override;
  void rightMouseDown() override;
  void menuWillOpen() override;
  void menuDidClose() override;

  void drawRect();

 private:
  void popUpMenu();

  Platform& platform_;
  const LockState& state_;
  const MenuPtr& statusMenu_;
  LockController& lock_;
  bool isHighlighted_ = false;
};

}  // namespace sg
