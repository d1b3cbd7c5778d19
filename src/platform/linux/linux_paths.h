#pragma once

#include "platform/services/paths.h"

namespace sg {

class LinuxPaths : public Paths {
 public:
  // $XDG_CONFIG_HOME/stillgate, by default ~/.config/stillgate.
  std::string libraryFolder() const override;
};

}  // namespace sg
