// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/background_failure_report.h"

#include "platform/translatable.h"
#include "preferences/preferences_window.h"

namespace sg {

namespace {
constexpr const char* kBackgroundFailed =
    SG_TR("Stillgate",
          "Your background image could not be loaded, please make sure it is in your pictures folder.");
}  // namespace

void BackgroundFailureReport::lockScreenGone() {
  if (!background_.desktopImageFailed && !background_.customImageFailed) return;
  background_.desktopImageFailed = false;
  background_.customImageFailed = false;
  preferences_.openPreferences();
  preferences_.imagesPressed();
  platform_.dialogs().sheet(preferences_.window(), kBackgroundFailed, {SG_TR("Stillgate", "OK")}, [](int) {});
}

}  // namespace sg
