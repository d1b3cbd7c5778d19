// SPDX-License-Identifier: GPL-3.0-or-later
#include "status/shut_down.h"

namespace sg {

namespace {
constexpr double kFadeOut = 0.2;
}  // namespace

void ShutDown::shutDownScript() {
  // What it answers, and whether it ran at all, changes nothing here.
  platform_.scripts().run("ShutDownScript", [](const ScriptResult&) {});
}

void ShutDown::cancelShutDown() {
  platform_.runLoop().performAfterDelay(kFadeOut, [this] { hideShutDown(); });
}

void ShutDown::hideShutDown() {
  elements_.shutDown->setHidden(true);
  elements_.cancel->setHidden(true);
}

}  // namespace sg
