// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include "platform/event.h"

namespace sg {

// Every input event, before it is dispatched to a window.
class Events {
 public:
  virtual ~Events() = default;
  virtual void observeEvents(std::function<void(const Event&)> observer) = 0;
};

}  // namespace sg
