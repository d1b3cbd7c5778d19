// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "platform/linux/desktop/resource_locator.h"
#include "platform/services/scripts.h"

namespace sg {

// Runs scripts/NAME from the data folders as a child process: no arguments,
// no input, output dropped, killed with everything it started when it runs
// past its time bound. Results come back on the main thread, never from
// inside run().
class LinuxScripts : public Scripts {
 public:
  explicit LinuxScripts(const ResourceLocator& locator);
  void run(const std::string& name, std::function<void(const ScriptResult&)> done) override;

 private:
  void start(const std::string& name, std::function<void(const ScriptResult&)> done);

  const ResourceLocator& locator_;
  // Parent of the running processes and context of their callbacks, so that
  // nothing calls back into a destroyed object.
  QObject context_;
};

}  // namespace sg
