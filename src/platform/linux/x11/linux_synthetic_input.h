// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/synthetic_input.h"

namespace sg {

// Clicks through XTest, leaving the pointer where the user had it.
class LinuxSyntheticInput : public SyntheticInput {
 public:
  void click(Point at) override;
};

}  // namespace sg
