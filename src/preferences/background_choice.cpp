// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/background_choice.h"

#include "appearance/background_composer.h"
#include "platform/translatable.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
constexpr int kCustom = 2;
constexpr int kOK = 1;
}  // namespace

void BackgroundChoice::choose(int type) {
  const bool changed = type != settings_.desktopImageType;
  if (changed) background_.backgroundReady = false;
  settings_.desktopImageType = type;
  // The clear background is kept too: after a restart the user finds the
  // choice made.
  store_.writeKey(keys::desktopImageType, std::int64_t{type});
  if (changed) composer_.prepareBackground();
}

void BackgroundChoice::customBackgroundImage() {
  platform_.dialogs().openPanel(*outlets_.preferences,
                                SG_TR("Stillgate", "Select a custom background image."),
                                [this](int result, const std::string& url) { customChosen(result, url); });
}

void BackgroundChoice::backToStored() {
  outlets_.backgroundSelector->enableAndSelectItemAtIndex(settings_.desktopImageType);
}

void BackgroundChoice::customChosen(int result, const std::string& url) {
  if (result != kOK) {
    backToStored();
    return;
  }
  // Only whether it is a picture counts here; the build decodes it at the
  // size of each screen.
  const auto bytes = platform_.workspace().contentsOfURL(url);
  if (!bytes || !platform_.images().imageWithData(*bytes, {1, 1})) {
    backToStored();
    return;
  }
  background_.backgroundReady = false;
  settings_.desktopImageType = kCustom;
  store_.writeKey(keys::desktopImageType, std::int64_t{kCustom});
  store_.writeKey(keys::desktopImageURL, url);
  composer_.prepareBackground();
}

}  // namespace sg
