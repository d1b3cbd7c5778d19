// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/services/dialogs.h"

namespace sg {

// Alerts and sheets as Qt message boxes, the open panel as Qt's file
// dialog; none of them blocks the caller.
class LinuxDialogs : public Dialogs {
 public:
  void alert(const std::string& message) override;
  void sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(int returnCode)> done) override;
  void openPanel(Window& window, const std::string& message,
                 std::function<void(int result, const std::string& url)> done) override;

 private:
  // Where the last file was chosen, where the next panel opens; at first
  // the home folder.
  std::string folder_;
};

}  // namespace sg
