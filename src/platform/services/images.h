// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/image.h"

namespace sg {

class Images {
 public:
  virtual ~Images() = default;
  // A resource image by name; none when there is no such resource.
  virtual ImagePtr imageNamed(const std::string& name) = 0;
  // A picture decoded from file contents, its pixels no more than it takes
  // to cover `bound` (its size in points stays the picture's own); none
  // when it does not decode.
  virtual ImagePtr imageWithData(const std::string& bytes, Size bound) = 0;
};

}  // namespace sg
