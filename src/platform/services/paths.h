#pragma once

#include <string>

namespace sg {

class Paths {
 public:
  virtual ~Paths() = default;
  // The folder of both settings files, created owner-only if missing.
  virtual std::string libraryFolder() const = 0;
};

}  // namespace sg
