// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/log.h"

namespace sg {

// The system log under the identifier "stillgate", and the same line on
// standard error for whoever started us.
class LinuxLog : public Log {
 public:
  LinuxLog();
  void log(const std::string& line) override;
};

}  // namespace sg
