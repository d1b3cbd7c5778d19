// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sg {

// Finds our data files: the user's own data folder first, so that a user file
// overrides ours, then the installation beside the executable, then the
// system data folders.
class ResourceLocator {
 public:
  ResourceLocator();

  // The absolute path of an existing file, or none. Relative paths only;
  // ".." is refused so that a name cannot climb out of the data folders.
  std::optional<std::string> find(const std::string& relativePath) const;
  // The folders looked in, in that order.
  const std::vector<std::string>& roots() const { return roots_; }

 private:
  std::vector<std::string> roots_;
};

}  // namespace sg
