#pragma once

#include "app/preferences_outlets.h"
#include "platform/platform.h"

namespace sg {

// Builds the preferences window and its controls, unwired.
PreferencesOutlets buildPreferences(Platform& platform);

}  // namespace sg
