#pragma once

#include <optional>
#include <string>

namespace sg {

class Workspace {
 public:
  virtual ~Workspace() = default;
  // Shows a web page in the user's browser.
  virtual void openURL(const std::string& url) = 0;
  // The contents at a URL; only local files are read.
  virtual std::optional<std::string> contentsOfURL(const std::string& url) const = 0;
};

}  // namespace sg
