// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_delegate.h"

#include <initializer_list>

#include "app/preferences_bindings.h"
#include "platform/translatable.h"

namespace sg {

// Builds the application's objects, connects them, and then routes platform callbacks to them.
// Members are constructed in the order the class declares them, so a component may use in its
// constructor just those declared above it. Two references run ahead of that order: loadInterface
// gets *this before the components behind the interface actions exist, and textColoring_ gets
// doNotDisturb_ before its construction, so neither may be called through yet. Listeners,
// observers and bindings are attached in the body, when every member exists. The calls that follow
// are awakeFromNib for the status item and applicationDidFinishLaunching for start-up and the
// platform's events.
AppDelegate::AppDelegate(Platform& platform)
    : platform_(platform),
      store_(platform.paths(), platform.log()),
      outlets_(loadInterface(platform, *this)),
      layout_(platform.screens(), settings_, outlets_.lockScreen, background_),
      textColoring_(settings_, store_, outlets_.lockScreen, doNotDisturb_),
      battery_(platform, settings_, outlets_.lockScreen, layout_),
      backgroundComposer_(platform, settings_, store_, state_, outlets_.lockScreen, background_,
                          {layout_, textColoring_, battery_}),
      displayLight_(platform.brightness(), platform.log()),
      displayPower_(platform, settings_, displayLight_),
      dimming_(platform, settings_, state_, displayLight_),
      music_(platform, settings_, state_, outlets_.lockScreen),
      clock_(platform, settings_, state_, outlets_.lockScreen, battery_, music_),
      mail_(platform, settings_, state_, outlets_.lockScreen),
      doNotDisturb_(platform, settings_, outlets_.lockScreen),
      capsLock_(settings_, outlets_.lockScreen, layout_),
      shutDown_(platform, outlets_.lockScreen),
      holdNotice_(outlets_.lockScreen, layout_),
      circuitWindow_(platform, state_),
      unsavedNotice_(platform.dialogs(), platform.locale(), state_, *outlets_.preferences.preferences),
      preferencesWindow_(platform, settings_, store_, unsavedNotice_, outlets_.preferences),
      lockController_(platform, settings_, state_, outlets_.lockScreen, sequence_, *outlets_.setPassword,
                      {layout_, backgroundComposer_, circuitWindow_}),
      backgroundFailureReport_(platform, background_, preferencesWindow_),
      wiggles_(platform.runLoop(), settings_, outlets_.lockScreen, circuitWindow_),
      matcher_(platform.runLoop(), settings_, state_, outlets_.lockScreen, sequence_, wiggles_,
               lockController_),
      typedPassword_(settings_, state_, outlets_.lockScreen, sequence_, lockController_, circuitWindow_,
                     {platform.accountPassword(), platform.log()}),
      passwordSetup_(platform, settings_, store_, outlets_, sequence_),
      hotKey_(platform, settings_, store_, lockController_),
      lockImageChoice_(platform, settings_, store_, outlets_.lockScreen, outlets_.preferences),
      backgroundChoice_(platform, settings_, store_, background_, backgroundComposer_, outlets_.preferences),
      statusItemSwitches_(settings_, store_, backgroundComposer_),
      displayOptions_(settings_, store_, outlets_.preferences, platform.locale()),
      animationChoice_(settings_, store_, outlets_.preferences),
      scheduledLock_(platform, settings_, store_, lockController_, *outlets_.preferences.timeoutTime),
      lockOnWakeOption_(platform, settings_, store_, outlets_.preferences),
      loginItem_(platform.loginItems(), settings_, store_),
      windowController_(state_, hotKey_, matcher_, capsLock_),
      keyListener_(state_, displayPower_, platform.musicPlayer(), music_, platform.runLoop()),
      delayedLock_(platform.runLoop(), lockController_),
      statusMenuActions_(platform, state_, lockController_, outlets_, hotKey_, preferencesWindow_),
      viewForStatus_(platform, state_, outlets_.statusMenu, lockController_),
      sleepObserver_(settings_, state_, lockController_, displayPower_),
      scriptApplication_(mail_, lockController_, statusMenuActions_),
      startup_(platform, settings_, store_, outlets_, sequence_,
               {textColoring_, delayedLock_, doNotDisturb_, hotKey_, lockController_, scheduledLock_}) {
  // The window is handed a plain pointer to a member of this object, which is why the destructor
  // has to take it back.
  outlets_.lockScreen.window->setKeyHandler(&windowController_);
  // The order counts: each lock arms the display-off, refresh and mail
  // timers in it, and timers due at one moment fire as they were armed; as
  // the lock screen goes, a failed background is told before unsaved
  // settings.
  for (LockCycleListener* listener : std::initializer_list<LockCycleListener*>{
           &displayPower_, &dimming_, &clock_, &music_, &battery_, &mail_, &typedPassword_,
           &backgroundFailureReport_, &unsavedNotice_})
    lockController_.addListener(*listener);
  // store_ is built long before unsavedNotice_, so the observer cannot be passed to its
  // constructor and is attached here.
  store_.setObserver(&unsavedNotice_);
  bindPreferences(outlets_,
                  {textColoring_, lockImageChoice_, backgroundChoice_, statusItemSwitches_, displayOptions_,
                   animationChoice_, scheduledLock_, lockOnWakeOption_, passwordSetup_, hotKey_, loginItem_});
}

// This body runs before any member is destroyed, and members then go in reverse order of
// declaration. windowController_ and unsavedNotice_ therefore die before outlets_ and store_,
// which would be left pointing at dead objects if the two pointers were not cleared first.
AppDelegate::~AppDelegate() {
  outlets_.lockScreen.window->setKeyHandler(nullptr);
  store_.setObserver(nullptr);
}

void AppDelegate::awakeFromNib() {
  platform_.statusBar().show(viewForStatus_, platform_.images().imageNamed("lockmenubar"),
                             SG_TR("Stillgate", "Right click to open the menu."));
}

// The order keeps callbacks out of a half-started program: the platform's events are connected
// once start-up has run and a background has been prepared, and scripts, which can reach the lock
// controller through scriptApplication_, come last.
void AppDelegate::applicationDidFinishLaunching() {
  startup_.applicationDidFinishLaunching();
  backgroundComposer_.prepareBackground();
  observePlatform();
  platform_.scripting().publish(scriptApplication_);
}

// Despite the name this unlocks. A request that this program lock arrives separately, through
// observeLockRequested, and calls lock() instead.
void AppDelegate::screenLocked() { lockController_.unlock(); }

// Each callback registered here captures this, and the destructor unregisters none of them, so the
// platform must not deliver one after the delegate is gone. Calling this twice would register
// everything a second time.
void AppDelegate::observePlatform() {
  auto& notifications = platform_.notifications();
  notifications.observeScreenIsLocked([this] { screenLocked(); });
  // Every input event passes the controller before it is dispatched.
  platform_.events().observeEvents([this](const Event& event) { keyListener_.sendEvent(event); });
  // Sleep and wake go to the same object, which holds the settings, the lock state, the lock
  // controller and the display power it needs to respond to either.
  notifications.observeWillSleep([this] { sleepObserver_.sleep(); });
  notifications.observeDidWake([this] { sleepObserver_.wakeClick(); });
  // The login manager asks every session to lock, for one.
  notifications.observeLockRequested([this] { lockController_.lock(); });
  // A monitor change goes to the composer and not to layout_ directly; the composer was
  // constructed with layout_, textColoring_ and battery_ as its dependents.
  platform_.screens().observeChanges([this] { backgroundComposer_.applicationDidChangeScreenParameters(); });
  // A player that goes or comes while locked is seen at once, not at the
  // next redraw.
  platform_.musicPlayer().observeChanges([this] { music_.playerChanged(); });
  platform_.presentation().observeRefusal(
      [this](InputRefusal refusal) { holdNotice_.inputRefused(refusal); });
  // The lock controller gets this report from the platform through a callback, separately from the
  // lock() call, so code there cannot take the return of lock() as the same event.
  platform_.presentation().observeLockDown([this] { lockController_.lockedDown(); });
}

}  // namespace sg
