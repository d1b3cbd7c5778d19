// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusitem/view_for_status.h"

#include "lock/lock_controller.h"

namespace sg {

namespace {
// Turns mouse and menu events on the status icon into a highlight flag, a lock request or the
// menu, then sets the icon's image anew from that flag.
constexpr std::uint64_t kMenuModifiers = modifier::control | modifier::command;
}  // namespace

void ViewForStatus::drawRect() {
  platform_.statusBar().setImage(
      platform_.images().imageNamed(isHighlighted_ ? "lockmenubarwhite" : "lockmenubar"));
}

void ViewForStatus::mouseDown(std::uint64_t modifierFlags) {
  // Either bit is enough: Control alone or Command alone opens the menu.
  if (modifierFlags & kMenuModifiers)
    popUpMenu();
  else
    isHighlighted_ = true;
  drawRect();
}

void ViewForStatus::mouseUp(bool inside) {
  // The highlight goes even when the button is let go outside the icon, where nothing is locked.
  isHighlighted_ = false;
  if (inside) lock_.lock();
  drawRect();
}

void ViewForStatus::rightMouseDown() {
  popUpMenu();
  drawRect();
}

void ViewForStatus::menuWillOpen() {
  isHighlighted_ = true;
  drawRect();
}

void ViewForStatus::menuDidClose() {
  isHighlighted_ = false;
  drawRect();
}

void ViewForStatus::popUpMenu() {
  if (state_.lockActive) return;
  platform_.statusBar().popUpMenu(statusMenu_);
}

}  // namespace sg
