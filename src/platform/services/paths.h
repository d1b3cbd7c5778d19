// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sg {

class Paths {
 public:
  virtual ~Paths() = default;
  // The folder of both settings files, created owner-only if missing.
  virtual std::string libraryFolder() const = 0;
  // Where an administrator keeps the options of a first run, the most
  // important first; never created.
  virtual std::vector<std::string> systemLibraryFolders() const = 0;
};

}  // namespace sg
