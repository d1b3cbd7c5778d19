// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace sg {

class Window;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message with one button, in front of every other window.
  virtual void alert(const std::string& message) = 0;
  // A message on a window, answered with 1000 for the first button, 1001
  // for the second and so on.
  virtual void sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
                     std::function<void(int returnCode)> done) = 0;
  // A panel on a window for choosing one file; done gets 1 and the file's
  // URL for OK, 0 and nothing for a cancel.
  virtual void openPanel(Window& window, const std::string& message,
                         std::function<void(int result, const std::string& url)> done) = 0;
};

}  // namespace sg
