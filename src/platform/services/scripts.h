// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace sg {

struct ScriptResult {
  enum class Status { finished, loadError, runError };
  Status status = Status::finished;
  std::string error;
};

// Script resources run as child processes, never blocking the caller.
class Scripts {
 public:
  virtual ~Scripts() = default;
  virtual void run(const std::string& name, std::function<void(const ScriptResult&)> done) = 0;
};

}  // namespace sg
