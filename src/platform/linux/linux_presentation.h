#pragma once

#include "platform/services/presentation.h"

namespace sg {

class LinuxWindowRegistry;

// Lock-down on X11 is the lock window holding keyboard and pointer: while it
// does, no other client gets input.
class LinuxPresentation : public Presentation {
 public:
  explicit LinuxPresentation(LinuxWindowRegistry& windows);
  bool holdInput(bool hold) override;

 private:
  LinuxWindowRegistry& windows_;
};

}  // namespace sg
