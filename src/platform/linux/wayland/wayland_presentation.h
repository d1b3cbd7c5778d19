// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/log.h"
#include "platform/services/presentation.h"

struct ext_session_lock_v1;

namespace sg {

class GuardLink;
class LockSurface;
class WaylandClient;
class WaylandKeys;
class WaylandPointer;
class WaylandScene;
struct WaylandOutput;

// Lock-down on Wayland is the compositor's session lock: from its `locked`
// event on, it shows only our lock surfaces, one on every output, those
// that come included, and gives them all input; if we die, it keeps the
// session locked. A lock that the compositor ends with `finished` (another
// locker holds the session) is refused, and asked for again until it is
// had. The guard is told of the lock only to start us again after a crash.
class WaylandPresentation : public Presentation {
 public:
  // `refused` is told why, as each lock is refused.
  WaylandPresentation(WaylandClient& client, WaylandScene& scene, GuardLink& guard, Log& log,
                      std::function<void(const std::string&)> refused);
  ~WaylandPresentation() override;
  WaylandPresentation(const WaylandPresentation&) = delete;
  WaylandPresentation& operator=(const WaylandPresentation&) = delete;

  bool holdInput(bool hold) override;
  void observeRefusal(std::function<void(InputRefusal)> observer) override;
  // The compositor keeps an abandoned session locked by itself.
  bool keepCovered(std::function<void()> freed) override;
  void observeLockDown(std::function<void()> observer) override;

 private:
  void requestLock();
  void addSurface(WaylandOutput& output);
  void removeSurface(const WaylandOutput& output);
  void locked();
  void finished();
  void endLock();
  void report(InputRefusal refusal);

  WaylandClient& client_;
  WaylandScene& scene_;
  GuardLink& guard_;
  Log& log_;
  std::function<void(const std::string&)> refused_;
  std::unique_ptr<WaylandKeys> keys_;
  std::unique_ptr<WaylandPointer> pointer_;
  std::vector<std::function<void(InputRefusal)>> refusalObservers_;
  std::vector<std::function<void()>> lockDownObservers_;
  ext_session_lock_v1* lock_ = nullptr;
  std::vector<std::unique_ptr<LockSurface>> surfaces_;
  bool holding_ = false;
  bool locked_ = false;
  bool lockDownTold_ = false;
  InputRefusal reported_;
  QTimer retry_;
};

}  // namespace sg
