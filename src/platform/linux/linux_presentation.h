#pragma once

#include <functional>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/presentation.h"

namespace sg {

class LinuxWindowRegistry;

// Lock-down on X11 is the lock window holding keyboard and pointer: while it
// does, no other client gets input.
class LinuxPresentation : public Presentation {
 public:
  LinuxPresentation(LinuxWindowRegistry& windows, Log& log);
  ~LinuxPresentation() override;
  LinuxPresentation(const LinuxPresentation&) = delete;
  LinuxPresentation& operator=(const LinuxPresentation&) = delete;

  bool holdInput(bool hold) override;
  void observeRefusal(std::function<void(InputRefusal)> observer) override;

  // The grabbing window's latest try, with what the server gave it. The
  // window retries on its own timer, so it tells the presentation directly.
  static void grabsTried(bool keyboard, bool pointer);

 private:
  void report(InputRefusal refusal);
  void warnIfBreakable();

  LinuxWindowRegistry& windows_;
  Log& log_;
  std::vector<std::function<void(InputRefusal)>> observers_;
  InputRefusal reported_;
  bool holding_ = false;
  static LinuxPresentation* current_;
};

}  // namespace sg
