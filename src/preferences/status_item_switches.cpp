// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/status_item_switches.h"

#include "appearance/background_composer.h"

namespace sg {

void StatusItemSwitches::set(bool& flag, const CheckBox& sender, const char* key, bool inIconRow) {
  flag = sender.state();
  store_.writeKey(key, flag);
  if (inIconRow) composer_.updateIconPositions(true);
}

}  // namespace sg
