#pragma once

#include <functional>
#include <vector>

#include "guard/protocol.h"
#include "platform/services/log.h"
#include "platform/services/presentation.h"

namespace sg {

class ForwardedKeys;
class GuardLink;
class LinuxWindowRegistry;

// Lock-down on X11 is the keyboard and pointer held for the lock screen,
// so that no other client gets input. The guard holds them and forwards
// what comes to the lock window; without a guard, or when it dies during a
// lock, the lock window holds them itself until the lock ends.
class LinuxPresentation : public Presentation {
 public:
  LinuxPresentation(LinuxWindowRegistry& windows, GuardLink& guard, ForwardedKeys& keys, Log& log);
  ~LinuxPresentation() override;
  LinuxPresentation(const LinuxPresentation&) = delete;
  LinuxPresentation& operator=(const LinuxPresentation&) = delete;

  // The first hold of a lock takes the input; a hold while holding comes
  // once the lock screen is complete, which takes the guard's covers away.
  bool holdInput(bool hold) override;
  void observeRefusal(std::function<void(InputRefusal)> observer) override;
  bool keepCovered(std::function<void()> freed) override;

  // Whether the lock windows take the grabs themselves.
  static bool windowsGrab();
  // The grabbing window's latest try, with what the server gave it. The
  // window retries on its own timer, so it tells the presentation directly.
  static void grabsTried(bool keyboard, bool pointer);

 private:
  void guardSaid(const guard::Message& message);
  void guardLost();
  void guardStarted();
  bool holdItself();
  void report(InputRefusal refusal);
  void warnIfBreakable();

  LinuxWindowRegistry& windows_;
  GuardLink& guard_;
  ForwardedKeys& keys_;
  Log& log_;
  std::vector<std::function<void(InputRefusal)>> observers_;
  InputRefusal reported_;
  bool holding_ = false;
  // This hold is the lock window's own.
  bool selfHeld_ = false;
  // Told when the guard that keeps the screen for us goes.
  std::function<void()> freed_;
  static LinuxPresentation* current_;
};

}  // namespace sg
