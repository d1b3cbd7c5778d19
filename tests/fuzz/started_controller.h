// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "fuzz_check.h"
#include "support/test_platform.h"

namespace sg::fuzz {

// The controller brought up as at every start, on the in-memory platform
// with a home of its own, which goes with it.
struct StartedController {
  test::TestPlatform platform;
  std::unique_ptr<AppDelegate> delegate;

  std::string propertiesPath() const { return platform.pathsService.libraryFolder() + "/properties.plist"; }
  std::string settingsPath() const { return platform.pathsService.libraryFolder() + "/settings.plist"; }
  std::string systemPropertiesPath() const {
    return platform.pathsService.systemFolders.front() + "/properties.plist";
  }

  void start() {
    delegate = std::make_unique<AppDelegate>(platform);
    delegate->awakeFromNib();
    delegate->applicationDidFinishLaunching();
  }

  // Locks, lets the lock screen's timers run for a while of the virtual
  // clock, and unlocks again: what the settings change shows there.
  void lockAndUnlock(double seconds) {
    delegate->lock();
    platform.loop.advance(seconds);
    delegate->lockController().unlock();
    platform.loop.advance(seconds);
  }
};

}  // namespace sg::fuzz
