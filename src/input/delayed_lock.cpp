#include "input/delayed_lock.h"

#include <cstdlib>
#include <string>

#include "app/app_delegate.h"

namespace sg {

void DelayedLock::buildSubmenu() {
  auto& d = delegate_;
  auto submenu = std::make_shared<Menu>();
  for (int minutes = 5; minutes <= 60; minutes += 5)
    submenu->addItem(std::make_shared<MenuItem>(std::to_string(minutes) + " minutes",
                                                [&d](MenuItem& item) { d.timeLockout(item); }));
  d.outlets().lockoutItem->setSubmenu(submenu);
}

void DelayedLock::timeLockout(MenuItem& item) {
  auto& d = delegate_;
  invalidate(lockoutTimer_);
  if (item.state()) {
    item.setState(false);
    return;
  }
  // The number in front of the first blank of the title.
  const std::string& title = item.title();
  const int minutes = std::atoi(title.substr(0, title.find(' ')).c_str());
  lockoutTimer_ = d.platform().runLoop().schedule(minutes * 60, false, [&d] { d.lock(); });
  for (const auto& entry : d.outlets().lockoutItem->submenu()->items()) entry->setState(false);
  item.setState(true);
}

}  // namespace sg
