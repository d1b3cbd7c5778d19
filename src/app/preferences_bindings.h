// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shared/outlets.h"

namespace sg {

class AnimationChoice;
class BackgroundChoice;
class DisplayOptions;
class HotKey;
class LockImageChoice;
class LockOnWakeOption;
class LoginItem;
class PasswordSetup;
class ScheduledLock;
class StatusItemSwitches;
class TextColoring;

// The owner of each option of the preferences window.
struct PreferenceOwners {
  TextColoring& textColoring;
  LockImageChoice& lockImage;
  BackgroundChoice& background;
  StatusItemSwitches& statusItems;
  DisplayOptions& display;
  AnimationChoice& animations;
  ScheduledLock& scheduledLock;
  LockOnWakeOption& lockOnWake;
  PasswordSetup& password;
  HotKey& hotKey;
  LoginItem& loginItem;
};

// Wires every control of the preferences window to the owner of its option.
void bindPreferences(Outlets& outlets, const PreferenceOwners& owners);

}  // namespace sg
