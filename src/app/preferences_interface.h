// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/platform.h"
#include "shared/preferences_outlets.h"

namespace sg {

// Builds the preferences window and its controls, unwired.
PreferencesOutlets buildPreferences(Platform& platform);

}  // namespace sg
