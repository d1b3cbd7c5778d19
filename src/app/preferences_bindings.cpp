// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preferences_bindings.h"

#include "appearance/text_coloring.h"
#include "input/password_setup.h"
#include "preferences/animation_choice.h"
#include "preferences/background_choice.h"
#include "preferences/display_options.h"
#include "preferences/hot_key.h"
#include "preferences/lock_image_choice.h"
#include "preferences/lock_on_wake_option.h"
#include "preferences/login_item.h"
#include "preferences/scheduled_lock.h"
#include "preferences/status_item_switches.h"

namespace sg {

namespace {

// Connects the controls of the preferences window to the objects that own the options.
// bindPreferences runs one helper for each group of controls, and each helper stores closures in
// controls that the outlets already hold. The closures refer to the owners themselves and not to
// the PreferenceOwners struct, so the struct may be short-lived while the owners must outlive the
// controls. Where an owner needs the control's state, the closure passes the control or a value
// read from it. The two selectors are matched to their actions by position, which ties this code
// to the order in which the menus are built.
void bindGeneral(PreferencesOutlets& o, const PreferenceOwners& p) {
  o.openOnLoginCheck->setAction([&owner = p.loginItem] { owner.toggleOpenOnLogin(); });
  o.lockOnWake->setAction([&owner = p.lockOnWake] { owner.toggleLockOnWake(); });
  o.useTimerCheck->setAction([&owner = p.scheduledLock] { owner.toggleUseTimer(); });
  // The picker passes itself, so the owner can read the chosen time. The reference avoids a shared
  // pointer held inside the picker's own action, which would be a cycle.
  DatePicker& picker = *o.timeoutTime;
  picker.setAction([&owner = p.scheduledLock, &picker] { owner.time(picker); });
  o.timeoutCheck->setAction([&owner = p.display] { owner.toggleTimeout(); });
  // A commit handler receives the number as a float, so unlike the picker above, the field itself
  // need not be passed.
  o.timeoutTextBox->setCommit([&owner = p.display](float minutes) { owner.setTimeout(minutes); });
  o.dimCheck->setAction([&owner = p.display] { owner.toggleTurnOffDisplay(); });
  o.brightnessText->setCommit([&owner = p.display](float value) { owner.setLockBrightness(value); });
}

void bindAppearance(PreferencesOutlets& o, const PreferenceOwners& p) {
  RadioGroup& colors = *o.textColorGroup;
  colors.setAction([&owner = p.textColoring, &colors] { owner.colorChanged(colors); });
  LockImageChoice& lock = p.lockImage;
  // The order must match the items buildAppearance gives lockSelector: Red at 0 through Custom
  // Image at 5. The tags on those items are not looked at here.
  const std::function<void()> lockActions[] = {
      [&lock] { lock.redLock(); },
      [&lock] { lock.blueLock(); },
      [&lock] { lock.blackLock(); },
      [&lock] { lock.whiteMinimalLockImage(); },
      [&lock] { lock.blackMinimalLockImage(); },
      [&lock] { lock.customLockImage(); },
  };
  // Stops at the shorter of the two lists, so an item with no counterpart gets no action. The
  // function is copied into the closure because the array ends with this call.
  for (std::size_t i = 0; i < o.lockSelector->items().size() && i < std::size(lockActions); ++i)
    o.lockSelector->items()[i]->setAction([action = lockActions[i]](MenuItem&) { action(); });
  BackgroundChoice& background = p.background;
  // Matched by position with backgroundSelector: the item titled Linen, at index 1, runs
  // brushedMetal.
  const std::function<void()> backgroundActions[] = {
      [&background] { background.desktopBackground(); },
      [&background] { background.brushedMetal(); },
      [&background] { background.customBackgroundImage(); },
      [&background] { background.clearBackground(); },
  };
  for (std::size_t i = 0; i < o.backgroundSelector->items().size() && i < std::size(backgroundActions); ++i)
    o.backgroundSelector->items()[i]->setAction([action = backgroundActions[i]](MenuItem&) { action(); });
  o.flatCheck->setAction([&owner = p.textColoring] { owner.toggleFlat(); });

  StatusItemSwitches& items = p.statusItems;
  // Takes a pointer to the member function, so one helper serves all six boxes. The inner closure
  // copies toggle, because the parameter is gone by the time a box is clicked.
  const auto bind = [&items](const std::shared_ptr<CheckBox>& box,
                             void (StatusItemSwitches::*toggle)(const CheckBox&)) {
    CheckBox& sender = *box;
    box->setAction([&items, &sender, toggle] { (items.*toggle)(sender); });
  };
  bind(o.musicCheck, &StatusItemSwitches::toggleShowMusic);
  bind(o.timeCheck, &StatusItemSwitches::toggleShowTime);
  bind(o.batteryCheck, &StatusItemSwitches::toggleShowBattery);
  bind(o.capslockCheck, &StatusItemSwitches::toggleShowCapslock);
  bind(o.donotdisturbCheck, &StatusItemSwitches::toggleShowDoNotDisturb);
  bind(o.shutDownCheck, &StatusItemSwitches::toggleShutDown);
}

void bindAnimations(PreferencesOutlets& o, const PreferenceOwners& p) {
  AnimationChoice& animations = p.animations;
  // All five buttons share one handler, and each passes itself. transitionRow gave them the tags 1
  // to 5, which tell them apart.
  for (const auto& button : o.lockAnimations) {
    ToggleButton& sender = *button;
    button->setAction([&animations, &sender] { animations.lockAnimationPressed(sender); });
  }
  for (const auto& button : o.unlockAnimations) {
    ToggleButton& sender = *button;
    button->setAction([&animations, &sender] { animations.unlockAnimationPressed(sender); });
  }
  o.wiggleLockCheck->setAction([&animations] { animations.toggleWiggleLock(); });
  Slider& slider = *o.wiggleScreenSlider;
  slider.setAction([&animations, &slider] { animations.screenSliderChanged(slider); });
}

void bindSecurity(PreferencesOutlets& o, const PreferenceOwners& p) {
  o.changePassword->setAction([&owner = p.password] { owner.savePassword(); });
  // Return in the last field does the same as the Change Password button. The two fields before it
  // get no action here.
  o.confirmNewPassword->setAction([&owner = p.password] { owner.savePassword(); });
  o.securityLevelCheck->setAction([&owner = p.password] { owner.securityLevel(); });
  o.accountPasswordCheck->setAction([&owner = p.password] { owner.toggleAccountPassword(); });
}

void bindShortcuts(PreferencesOutlets& o, const PreferenceOwners& p) {
  HotKey& hotKey = p.hotKey;
  o.keyboardShortcutCheck->setAction([&hotKey] { hotKey.toggleKeyboardShortcut(); });
  const std::shared_ptr<PopUpButton> popUps[] = {o.firstShortcutModifier, o.secondShortcutModifier,
                                                 o.thirdShortcutModifier};
  // which counts from 1 and the array from 0, so the third modifier is popUps[2]. It is captured
  // by value, so each closure keeps its own number after the loop moves on.
  for (int which = 1; which <= 3; ++which) {
    PopUpButton& popUp = *popUps[which - 1];
    popUp.setAction([&hotKey, &popUp, which] {
      // A negative index means no selection and must be dropped, as the cast to size_t would turn
      // it into a huge index. The tag is sent and not the index, since the third pop-up has no
      // None: its index 0 is Super, tag 1.
      const int index = popUp.indexOfSelectedItem();
      if (index >= 0) hotKey.shortcutModifier(which, popUp.items()[std::size_t(index)]->tag());
    });
  }
  TextField& text = *o.shortcutText;
  text.setAction([&hotKey, &text] { hotKey.shortcutText(text.stringValue()); });
}

}  // namespace

// Call it after buildPreferences has filled the outlets, because the helpers dereference the
// control pointers without a check. The five calls do not depend on each other's order.
void bindPreferences(Outlets& outlets, const PreferenceOwners& owners) {
  auto& o = outlets.preferences;
  bindGeneral(o, owners);
  bindAppearance(o, owners);
  bindAnimations(o, owners);
  bindSecurity(o, owners);
  bindShortcuts(o, owners);
}

}  // namespace sg
