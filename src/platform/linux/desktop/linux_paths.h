// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services/paths.h"

namespace sg {

class LinuxPaths : public Paths {
 public:
  // $XDG_CONFIG_HOME/stillgate, by default ~/.config/stillgate.
  std::string libraryFolder() const override;
  // $XDG_CONFIG_DIRS/stillgate, by default /etc/xdg/stillgate.
  std::vector<std::string> systemLibraryFolders() const override;
};

}  // namespace sg
