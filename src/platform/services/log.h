/*
 * Abstract sink that takes the program's log one line at a time.
 */
#pragma once

#include <string>

namespace sg {

class Log {
 public:
  virtual ~Log() = default;
  virtual void log(const std::string& line) = 0;
};

}  // namespace sg
