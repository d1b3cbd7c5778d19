// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/interface_file.h"
#include "app/startup.h"
#include "appearance/background_composer.h"
#include "appearance/background_state.h"
#include "appearance/layout.h"
#include "appearance/text_coloring.h"
#include "display/dimming.h"
#include "display/display_light.h"
#include "display/display_power.h"
#include "display/sleep_observer.h"
#include "input/delayed_lock.h"
#include "input/key_listener.h"
#include "input/password_setup.h"
#include "input/typed_password.h"
#include "input/unlock_matcher.h"
#include "input/wiggles.h"
#include "input/window_controller.h"
#include "lock/circuit_window.h"
#include "lock/hold_notice.h"
#include "lock/lock_controller.h"
#include "platform/platform.h"
#include "preferences/animation_choice.h"
#include "preferences/background_choice.h"
#include "preferences/background_failure_report.h"
#include "preferences/display_options.h"
#include "preferences/hot_key.h"
#include "preferences/lock_image_choice.h"
#include "preferences/lock_on_wake_option.h"
#include "preferences/login_item.h"
#include "preferences/preferences_window.h"
#include "preferences/scheduled_lock.h"
#include "preferences/status_item_switches.h"
#include "preferences/unsaved_settings_notice.h"
#include "shared/lock_state.h"
#include "shared/settings.h"
#include "shared/settings_store.h"
#include "shared/unlock_sequence.h"
#include "status/battery_indicator.h"
#include "status/caps_lock_notice.h"
#include "status/clock.h"
#include "status/do_not_disturb.h"
#include "status/mail_indicator.h"
#include "status/music_panel.h"
#include "status/script_application.h"
#include "status/shut_down.h"
#include "statusitem/status_menu_actions.h"
#include "statusitem/view_for_status.h"

namespace sg {

// The composition root: it builds the state and the components, wires
// them together and to the platform's callbacks, the interface's actions
// and the scripting interface; the components do the work.
class AppDelegate : public InterfaceActions {
 public:
  // Keeps a reference to the platform, which must therefore outlive this object.
  explicit AppDelegate(Platform& platform);
  ~AppDelegate() override;
  // The components and the controls' actions refer to this object and its members by address,
  // which a copy would not carry over. Deleting the copy operations also leaves the class without
  // implicit moves.
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // The interface is loaded: the status item goes up.
  void awakeFromNib();
  // Start-up proper, then the background, the platform's callbacks and the
  // scripting interface.
  void applicationDidFinishLaunching();
  // Another locker of the session has locked it: ours comes down.
  void screenLocked();
  // A guard started us again after a crash while locked; before the event
  // loop runs, so that no read of Locked is answered in between.
  void resumeLock() { lockController_.resumeLock(); }

  // The interface's actions.
  void passwordEntered(TextField& sender) override { typedPassword_.passwordEntered(sender); }
  void saveNewPassword() override { passwordSetup_.saveNewPassword(); }
  void shutDownScript() override { shutDown_.shutDownScript(); }
  void cancelShutDown() override { shutDown_.cancelShutDown(); }
  void lock() override { lockController_.lock(); }
  void openPreferences() override { statusMenuActions_.openPreferences(); }
  void openAbout() override { statusMenuActions_.openAbout(); }
  void openHelp() override { statusMenuActions_.openHelp(); }
  void openUsersSite() override { statusMenuActions_.openUsersSite(); }
  void quit() override { statusMenuActions_.quit(); }

  // The lock flags and the parts, for tests; the components share the
  // flags through LockState.
  bool isLockActive() const { return state_.lockActive; }
  bool getLocked() const { return state_.locked; }
  bool getUnlocking() const { return state_.unlocking; }
  Settings& settings() { return settings_; }
  LockScreenElements& elements() { return outlets_.lockScreen; }
  Outlets& outlets() { return outlets_; }
  UnlockSequence& sequence() { return sequence_; }
  LockController& lockController() { return lockController_; }
  DisplayPower& displayPower() { return displayPower_; }
  Clock& clock() { return clock_; }
  MusicPanel& music() { return music_; }
  Layout& layout() { return layout_; }
  BackgroundState& backgroundState() { return background_; }
  Dimming& dimming() { return dimming_; }
  MailIndicator& mail() { return mail_; }
  CircuitWindow& circuitWindow() { return circuitWindow_; }
  HotKey& hotKey() { return hotKey_; }
  PasswordSetup& passwordSetup() { return passwordSetup_; }
  PreferencesWindow& preferencesWindow() { return preferencesWindow_; }
  ScheduledLock& scheduledLock() { return scheduledLock_; }

 private:
  void observePlatform();

  Platform& platform_;
  Settings settings_;
  SettingsStore store_;
  LockState state_;
  BackgroundState background_;
  UnlockSequence sequence_;
  // Filled by loadInterface during construction. It stands ahead of the components because most of
  // them take controls out of it.
  Outlets outlets_;

  Layout layout_;
  TextColoring textColoring_;
  BatteryIndicator battery_;
  BackgroundComposer backgroundComposer_;
  DisplayLight displayLight_;
  DisplayPower displayPower_;
  Dimming dimming_;
  MusicPanel music_;
  Clock clock_;
  MailIndicator mail_;
  DoNotDisturb doNotDisturb_;
  CapsLockNotice capsLock_;
  ShutDown shutDown_;
  HoldNotice holdNotice_;
  CircuitWindow circuitWindow_;
  UnsavedSettingsNotice unsavedNotice_;
  PreferencesWindow preferencesWindow_;
  LockController lockController_;
  BackgroundFailureReport backgroundFailureReport_;
  Wiggles wiggles_;
  // Takes both wiggles_ and lockController_, so it follows them.
  UnlockMatcher matcher_;
  TypedPassword typedPassword_;
  PasswordSetup passwordSetup_;
  HotKey hotKey_;
  LockImageChoice lockImageChoice_;
  BackgroundChoice backgroundChoice_;
  StatusItemSwitches statusItemSwitches_;
  DisplayOptions displayOptions_;
  AnimationChoice animationChoice_;
  ScheduledLock scheduledLock_;
  LockOnWakeOption lockOnWakeOption_;
  LoginItem loginItem_;
  // The lock window points to this object as its key handler. It is destroyed before outlets_, so
  // the destructor detaches it first.
  WindowController windowController_;
  KeyListener keyListener_;
  DelayedLock delayedLock_;
  StatusMenuActions statusMenuActions_;
  ViewForStatus viewForStatus_;
  SleepObserver sleepObserver_;
  ScriptApplication scriptApplication_;
  // Comes last because it is given components from all over the list, delayedLock_ among them.
  Startup startup_;
};

}  // namespace sg
