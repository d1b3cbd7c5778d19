// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <memory>

#include "platform/controls.h"
#include "platform/view.h"
#include "platform/window.h"
#include "shared/number_text_field.h"

namespace sg {

// The preferences window with its six tab views and every control in them.
// Controls start unwired: their owners take them over.
struct PreferencesOutlets {
  WindowPtr preferences;
  ToolbarPtr toolbar;
  ViewPtr generalView;
  ViewPtr appearanceView;
  ViewPtr animationsView;
  ViewPtr securityView;
  ViewPtr shortcutsView;
  ViewPtr remoteLockView;

  // General
  std::shared_ptr<CheckBox> openOnLoginCheck;
  std::shared_ptr<CheckBox> lockOnWake;
  std::shared_ptr<CheckBox> useTimerCheck;
  std::shared_ptr<DatePicker> timeoutTime;
  std::shared_ptr<CheckBox> timeoutCheck;
  std::shared_ptr<NumberTextField> timeoutTextBox;
  // The unit after it, in the plural form of the number in it.
  std::shared_ptr<TextField> timeoutUnit;
  std::shared_ptr<CheckBox> dimCheck;
  std::shared_ptr<NumberTextField> brightnessText;

  // Appearance; the radio group's cells are white (0) and black (1).
  std::shared_ptr<RadioGroup> textColorGroup;
  std::shared_ptr<PopUpButton> lockSelector;
  std::shared_ptr<PopUpButton> backgroundSelector;
  std::shared_ptr<CheckBox> flatCheck;
  std::shared_ptr<CheckBox> musicCheck;
  std::shared_ptr<CheckBox> timeCheck;
  std::shared_ptr<CheckBox> batteryCheck;
  std::shared_ptr<CheckBox> capslockCheck;
  std::shared_ptr<CheckBox> donotdisturbCheck;
  // The unread-mail icon's switch.
  std::shared_ptr<CheckBox> shutDownCheck;

  // Animations: fade, up, down, right, left, in the order of the stored
  // values.
  std::array<std::shared_ptr<ToggleButton>, 5> lockAnimations;
  std::array<std::shared_ptr<ToggleButton>, 5> unlockAnimations;
  std::shared_ptr<CheckBox> wiggleLockCheck;
  std::shared_ptr<Slider> wiggleScreenSlider;

  // Security
  std::shared_ptr<TextField> oldPassword;
  std::shared_ptr<TextField> nextPassword;
  std::shared_ptr<TextField> confirmNewPassword;
  std::shared_ptr<Button> changePassword;
  std::shared_ptr<CheckBox> securityLevelCheck;
  std::shared_ptr<CheckBox> accountPasswordCheck;

  // Shortcuts
  std::shared_ptr<CheckBox> keyboardShortcutCheck;
  std::shared_ptr<PopUpButton> firstShortcutModifier;
  std::shared_ptr<PopUpButton> secondShortcutModifier;
  std::shared_ptr<PopUpButton> thirdShortcutModifier;
  std::shared_ptr<TextField> shortcutText;
};

}  // namespace sg
