// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_delegate.h"
#include "input/unlock_matcher.h"
#include "support/files_on_disk.h"
#include "support/test_platform.h"

namespace sg::test {

// A controller on the in-memory platform with a fresh home folder. Tests
// prepare files and services first, then call start().
class DelegateTest : public ::testing::Test {
 protected:
  TestPlatform platform;
  std::unique_ptr<AppDelegate> delegate;

  std::string propertiesPath() const { return platform.pathsService.libraryFolder() + "/properties.plist"; }
  std::string settingsPath() const { return platform.pathsService.libraryFolder() + "/settings.plist"; }
  PlistDictionary properties() const { return readDictionary(propertiesPath()).value_or(PlistDictionary{}); }

  // A stored unlock sequence, so start-up is not a first run.
  void storeSequence(const PlistArray& keys = {"a", "b", "c"}) {
    writeText(settingsPath(), plist::toXml(PlistValue(keys)).value());
  }

  void start() {
    // A test may start over; timers of the controller it replaces go too.
    if (delegate) {
      delegate.reset();
      platform.forgetController();
    }
    delegate = std::make_unique<AppDelegate>(platform);
    delegate->awakeFromNib();
    delegate->applicationDidFinishLaunching();
  }

  // A start with the given options over the first-run content.
  void startWith(const PlistDictionary& options) {
    PlistDictionary content{{"showMusic", false},        {"showTime", true},      {"showBattery", false},
                            {"showDoNotDisturb", false}, {"showShutDown", false}, {"timeout", false}};
    for (const auto& [key, value] : options) content[key] = value;
    writeDictionary(propertiesPath(), content);
    storeSequence();
    start();
  }

  Window& lockWindow() { return *delegate->elements().window; }
};

}  // namespace sg::test
