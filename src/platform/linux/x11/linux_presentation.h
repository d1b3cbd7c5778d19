// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>
#include <cstdint>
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
// so that no other client gets input, and every monitor covered. The guard
// holds the input and forwards what comes to the lock window, and it is
// told which windows are the lock screen's, so that it can say when they
// cover every monitor and cover what they leave bare. Without a guard, when
// it dies during a lock or when it does not answer a lock at once, the lock
// window holds the input itself until the lock ends, and the lock-down is
// judged here from the server's geometry.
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
  void observeLockDown(std::function<void()> observer) override;
  void windowsShown() override;

  // Whether the lock windows take the grabs themselves.
  static bool windowsGrab();
  // The grabbing window's latest try, with what the server gave it. The
  // window retries on its own timer, so it tells the presentation directly.
  static void grabsTried(bool keyboard, bool pointer);

 private:
  void guardSaid(const guard::Message& message);
  void guardLost();
  void guardStarted();
  // Leaves the input to the guard, for the rest of this lock.
  void handOver();
  bool holdItself();
  void report(InputRefusal refusal);
  void warnIfBreakable();
  // Tells the guard which windows are the lock screen's, as they change.
  void nameLockWindows();
  // Tells of the lock-down once the input is held and every monitor is
  // covered, by the guard's word or, where the lock windows hold the input,
  // by the server's geometry.
  void checkLockDown();
  bool windowsCover() const;

  LinuxWindowRegistry& windows_;
  GuardLink& guard_;
  ForwardedKeys& keys_;
  Log& log_;
  std::vector<std::function<void(InputRefusal)>> observers_;
  std::vector<std::function<void()>> lockDownObservers_;
  InputRefusal reported_;
  bool holding_ = false;
  // This hold is the lock window's own.
  bool selfHeld_ = false;
  // Told when the guard that keeps the screen for us goes.
  std::function<void()> freed_;
  // What this hold has been told, or seen, so far.
  bool guardHeld_ = false;
  bool guardCovering_ = false;
  bool windowHolds_ = false;
  bool lockDownTold_ = false;
  // The lock windows the guard was told of.
  std::vector<std::uint32_t> named_;
  QTimer coverageTimer_;
  // Owns what is posted for later, which goes with the presentation.
  QObject context_;
  QTimer lockDownTimer_;
  static LinuxPresentation* current_;
};

}  // namespace sg
