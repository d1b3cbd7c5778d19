// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/delayed_lock.h"

#include <cstdlib>
#include <string>

#include "lock/lock_controller.h"
#include "platform/translatable.h"

namespace sg {

void DelayedLock::buildSubmenu(MenuItem& lockoutItem) {
  submenu_ = std::make_shared<Menu>();
  for (int minutes = 5; minutes <= 60; minutes += 5)
    submenu_->addItem(std::make_shared<MenuItem>(numbered(SG_TR_N("Stillgate", "%n minutes"), minutes),
                                                 [this](MenuItem& item) { timeLockout(item); }));
  lockoutItem.setSubmenu(submenu_);
}

void DelayedLock::timeLockout(MenuItem& item) {
  // The old timer goes first on both paths, so at most one lock is ever pending.
  invalidate(lockoutTimer_);
  if (item.state()) {
    item.setState(false);
    return;
  }
  // The number in front of the first blank of the title.
  const std::string& title = item.title();
  // "15 minutes" is cut at index 2 to "15", which gives 15 * 60 = 900 seconds. Each translation of
  // the title must therefore start with the number and a blank.
  const int minutes = std::atoi(title.substr(0, title.find(' ')).c_str());
  lockoutTimer_ = runLoop_.schedule(minutes * 60, false, [this] { lock_.lock(); });
  // All ticks are cleared before this one is set, so only the armed item carries one.
  for (const auto& entry : submenu_->items()) entry->setState(false);
  item.setState(true);
}

}  // namespace sg
