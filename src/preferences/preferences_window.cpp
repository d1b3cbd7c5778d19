// SPDX-License-Identifier: GPL-3.0-or-later
#include "preferences/preferences_window.h"

#include <cmath>
#include <cstdio>

#include "preferences/display_options.h"
#include "preferences/hot_key.h"
#include "shared/settings_keys.h"

namespace sg {

namespace {
// Added to a view's height to get the height of the window's frame.
constexpr double kToolbarAllowance = 78;

// The entry of a modifier pop-up that shows a stored mask; the third
// pop-up has no entry for none.
int modifierEntry(const std::optional<PlistValue>& stored, bool hasNone) {
  // -1 stands for no entry and is returned for a missing value, a value that is not a number, or a
  // mask not in the list.
  if (!stored || !(stored->isInteger() || stored->isReal())) return -1;
  // The order is that of the pop-up tags in hot_key.cpp; if the two differ, a pop-up shows another
  // modifier than the one in force.
  const std::int64_t masks[] = {0, shortcutMask::command, shortcutMask::option, shortcutMask::control,
                                shortcutMask::shift};
  // Without an entry for none, everything moves up by one: the Option mask 2048 is entry 2 in the
  // first two pop-ups and entry 1 in the third.
  for (int i = hasNone ? 0 : 1; i < 5; ++i)
    if (stored->longValue() == masks[i]) return hasNone ? i : i - 1;
  return -1;
}
}  // namespace

PreferencesWindow::PreferencesWindow(Platform& platform, const Settings& settings, const SettingsStore& store,
                                     UnsavedSettingsNotice& unsavedNotice, PreferencesOutlets& outlets)
    : platform_(platform),
      settings_(settings),
      store_(store),
      unsavedNotice_(unsavedNotice),
      outlets_(outlets) {
  auto& toolbar = *outlets_.toolbar;
  toolbar.setItemAction("General", [this] { generalPressed(); });
  toolbar.setItemAction("Appearance", [this] { imagesPressed(); });
  toolbar.setItemAction("Animations", [this] { animationsPressed(); });
  toolbar.setItemAction("Security", [this] { passwordPressed(); });
  toolbar.setItemAction("Shortcuts", [this] { shortcutsPressed(); });
  toolbar.setItemAction("Remote Lock", [this] { remoteLockPressed(); });
}

std::string PreferencesWindow::numberText(float value) {
  char text[32];
  // Seven digits hide the noise of widening a float: 0.1f shows as "0.1" and 15 as "15". The
  // longest result, with sign and exponent, fits easily in 32 characters.
  std::snprintf(text, sizeof text, "%.7g", double(value));
  return text;
}

void PreferencesWindow::setPreferencesSize(const View& view) {
  Window& window = *outlets_.preferences;
  // An empty view stands in while the frame changes, so no tab's view is resized along with the
  // window. Callers must therefore set the content view afterwards, never before.
  window.setContentView(std::make_shared<View>());
  const Rect frame = window.frame();
  const Size size = view.frame().size;
  // With a view 400 high in a window 350 high, dh is 400 + 78 - 350 = 128. The origin drops by 128
  // as the height grows by 128, so their sum, the top edge, does not move. A smaller view gives a
  // negative dh and works the same way.
  const double dh = std::trunc(size.height + kToolbarAllowance - frame.size.height);
  const double dw = std::trunc(size.width - frame.size.width);
  window.setFrame(
      makeRect(frame.origin.x, frame.origin.y - dh, frame.size.width + dw, frame.size.height + dh), true);
}

void PreferencesWindow::showTab(const std::string& title, const ViewPtr& view) {
  setPreferencesSize(*view);
  outlets_.preferences->setTitle(title);
  outlets_.preferences->setContentView(view);
}

void PreferencesWindow::generalPressed() { showTab("General", outlets_.generalView); }
void PreferencesWindow::animationsPressed() { showTab("Animations", outlets_.animationsView); }
void PreferencesWindow::passwordPressed() { showTab("Security", outlets_.securityView); }
void PreferencesWindow::shortcutsPressed() { showTab("Shortcuts", outlets_.shortcutsView); }
void PreferencesWindow::remoteLockPressed() { showTab("Remote Lock", outlets_.remoteLockView); }

void PreferencesWindow::imagesPressed() {
  auto& o = outlets_;
  setPreferencesSize(*o.appearanceView);
  o.toolbar->setSelectedItemIdentifier("Appearance");
  o.preferences->setTitle("Appearance");
  o.preferences->setContentView(o.appearanceView);
  // Back on the stored choices, also after a choice that did not complete.
  o.lockSelector->enableAndSelectItemAtIndex(settings_.lockImageType);
  // Both pop-ups are reset from the settings on every visit, so they cannot keep showing a custom
  // entry whose file panel was cancelled.
  o.backgroundSelector->enableAndSelectItemAtIndex(settings_.desktopImageType);
}

void PreferencesWindow::openPreferences() {
  auto& o = outlets_;
  o.oldPassword->setStringValue("");
  o.nextPassword->setStringValue("");
  o.confirmNewPassword->setStringValue("");
  o.toolbar->setSelectedItemIdentifier("General");
  o.preferences->setTitle("General");
  setPreferencesSize(*o.generalView);
  o.preferences->setContentView(o.generalView);
  fillControls();
  o.preferences->makeKeyAndOrderFront();
  o.preferences->orderFront();
  unsavedNotice_.preferencesShown();
}

void PreferencesWindow::fillControls() {
  auto& o = outlets_;
  const Settings& s = settings_;
  o.textColorGroup->selectCell(s.textColor != 0 ? 1 : 0);
  o.musicCheck->setState(s.showMusic);
  o.timeCheck->setState(s.showTime);
  o.batteryCheck->setState(s.showBattery);
  o.batteryCheck->setEnabled(!s.noBattery);
  o.capslockCheck->setState(s.showCapslock);
  o.donotdisturbCheck->setState(s.showDoNotDisturb);
  o.lockOnWake->setState(s.lockOnWakeVariable);
  o.shutDownCheck->setState(s.showShutDown);
  o.openOnLoginCheck->setState(s.openAtLogin);
  o.keyboardShortcutCheck->setState(s.useShortcut);
  o.useTimerCheck->setState(s.useTimer);
  o.timeoutTime->setEnabled(s.useTimer);
  o.securityLevelCheck->setState(s.orderMatters);
  o.accountPasswordCheck->setState(s.useAccountPassword);
  o.flatCheck->setState(s.flat);
  // Only the stored buttons go on; the actions turn the others off.
  if (s.startAnimation >= 0 && s.startAnimation < 5)
    o.lockAnimations[std::size_t(s.startAnimation)]->setState(true);
  if (s.closeAnimation >= 0 && s.closeAnimation < 5)
    o.unlockAnimations[std::size_t(s.closeAnimation)]->setState(true);
  o.wiggleScreenSlider->setIntValue(s.wiggleStrength);
  o.wiggleLockCheck->setState(s.wiggleLock);
  o.dimCheck->setState(s.dim);
  o.brightnessText->setEnabled(s.dim);
  o.timeoutCheck->setState(s.timeout);
  o.timeoutTextBox->setEnabled(s.timeout);
  selectModifiers();
  o.shortcutText->setStringValue(s.shortcutString.value_or(""));
  // Nothing stored yet: the picker starts at the time it is opened.
  PlistDate date = platform_.locale().currentDate();
  if (const auto file = store_.load()) {
    const auto stored = file->find(keys::date);
    if (stored != file->end() && stored->second.isDate())
      date = std::get<PlistDate>(stored->second.storage());
  }
  o.timeoutTime->setDateValue(date);
  o.brightnessText->setStringValue(numberText(s.lockBrightness));
  o.timeoutTextBox->setStringValue(numberText(s.timeoutTime));
  o.timeoutUnit->setStringValue(DisplayOptions::minutesAfter(platform_.locale(), s.timeoutTime));
}

void PreferencesWindow::selectModifiers() {
  auto& o = outlets_;
  // The flag says whether the pop-up has an entry for none and must fit its menu, or the selection
  // is off by one.
  o.firstShortcutModifier->selectItemAtIndex(modifierEntry(settings_.shortcutModifier1, true));
  o.secondShortcutModifier->selectItemAtIndex(modifierEntry(settings_.shortcutModifier2, true));
  o.thirdShortcutModifier->selectItemAtIndex(modifierEntry(settings_.shortcutModifier3, false));
}

}  // namespace sg
