#include "app/app_delegate.h"

#include "app/startup.h"
#include "app/statusitem/status_menu_actions.h"
#include "app/statusitem/view_for_status.h"
#include "appearance/background_composer.h"
#include "appearance/layout.h"
#include "appearance/text_coloring.h"
#include "display/dimming.h"
#include "display/display_power.h"
#include "display/sleep_observer.h"
#include "input/circuit_window.h"
#include "input/delayed_lock.h"
#include "input/key_listener.h"
#include "input/password_setup.h"
#include "input/typed_password.h"
#include "input/unlock_matcher.h"
#include "input/wiggles.h"
#include "input/window_controller.h"
#include "lock/lock_controller.h"
#include "preferences/hot_key.h"
#include "status/battery_indicator.h"
#include "status/caps_lock_notice.h"
#include "status/clock.h"
#include "status/do_not_disturb.h"
#include "status/mail_indicator.h"
#include "status/script_application.h"

namespace sg {

AppDelegate::AppDelegate(Platform& platform)
    : platform_(platform),
      store_(platform.paths(), platform.log()),
      outlets_(loadInterface(platform, *this)),
      elements_(outlets_),
      startup_(std::make_unique<Startup>(*this)),
      lockController_(std::make_unique<LockController>(*this)),
      layout_(std::make_unique<Layout>(*this)),
      backgroundComposer_(std::make_unique<BackgroundComposer>(*this)),
      textColoring_(std::make_unique<TextColoring>(*this)),
      clock_(std::make_unique<Clock>(*this)),
      battery_(std::make_unique<BatteryIndicator>(*this)),
      mail_(std::make_unique<MailIndicator>(*this)),
      scriptApplication_(std::make_unique<ScriptApplication>(*this)),
      doNotDisturb_(std::make_unique<DoNotDisturb>(*this)),
      displayPower_(std::make_unique<DisplayPower>(*this)),
      dimming_(std::make_unique<Dimming>(*this)),
      matcher_(std::make_unique<UnlockMatcher>(*this)),
      wiggles_(std::make_unique<Wiggles>(*this)),
      typedPassword_(std::make_unique<TypedPassword>(*this)),
      passwordSetup_(std::make_unique<PasswordSetup>(*this)),
      keyListener_(std::make_unique<KeyListener>(*this)),
      windowController_(std::make_unique<WindowController>(*this)),
      capsLock_(std::make_unique<CapsLockNotice>(*this)),
      viewForStatus_(std::make_unique<ViewForStatus>(*this)),
      statusMenuActions_(std::make_unique<StatusMenuActions>(*this)),
      delayedLock_(std::make_unique<DelayedLock>(*this)),
      hotKey_(std::make_unique<HotKey>(*this)),
      sleepObserver_(std::make_unique<SleepObserver>(*this)),
      circuitWindow_(std::make_unique<CircuitWindow>(*this)) {
  elements_.window->setKeyHandler(windowController_.get());
}

AppDelegate::~AppDelegate() { elements_.window->setKeyHandler(nullptr); }

void AppDelegate::awakeFromNib() {
  platform_.statusBar().show(*viewForStatus_, imageNamed("lockmenubar"), "Right click to open the menu.");
}

void AppDelegate::applicationDidFinishLaunching() {
  startup_->applicationDidFinishLaunching();
  platform_.scripting().publish(*scriptApplication_);
}

void AppDelegate::screenLocked() { unlock(); }

void AppDelegate::controlClicked() { statusMenuActions_->controlClicked(); }
void AppDelegate::openAbout() { statusMenuActions_->openAbout(); }
void AppDelegate::openHelp() { statusMenuActions_->openHelp(); }
void AppDelegate::openUsersSite() { statusMenuActions_->openUsersSite(); }
void AppDelegate::quit() { platform_.terminate(); }
void AppDelegate::timeLockout(MenuItem& item) { delayedLock_->timeLockout(item); }
bool AppDelegate::isHighlighted() const { return viewForStatus_->isHighlighted(); }

void AppDelegate::buildDelayedLockMenu() { delayedLock_->buildSubmenu(); }
void AppDelegate::installHotKey() { hotKey_->install(); }
void AppDelegate::reinstallHotKey() { hotKey_->reinstallHotKey(); }
void AppDelegate::hotKeyHandler() { hotKey_->hotKeyHandler(); }
void AppDelegate::shortcutText(const std::string& text) { hotKey_->shortcutText(text); }
void AppDelegate::firstShortcutModifier(int tag) { hotKey_->shortcutModifier(1, tag); }
void AppDelegate::secondShortcutModifier(int tag) { hotKey_->shortcutModifier(2, tag); }
void AppDelegate::thirdShortcutModifier(int tag) { hotKey_->shortcutModifier(3, tag); }
void AppDelegate::toggleKeyboardShortcut() { hotKey_->toggleKeyboardShortcut(); }
bool AppDelegate::isHotKey(const Event& event) const { return hotKey_->matches(event); }
std::string AppDelegate::shortcutHelpText() const { return hotKey_->helpText(); }

void AppDelegate::lock() { lockController_->lock(); }
void AppDelegate::unlock() { lockController_->unlock(); }
void AppDelegate::showCircuitWindow() { circuitWindow_->showCircuitWindow(); }
void AppDelegate::orderOutCircuitWindow() { circuitWindow_->orderOut(); }
void AppDelegate::releaseCircuitWindow() { circuitWindow_->release(); }
WindowPtr AppDelegate::circuit() const { return circuitWindow_->circuit(); }

void AppDelegate::sendEvent(const Event& event) { keyListener_->sendEvent(event); }
void AppDelegate::keyPressed(const std::u16string& characters) { matcher_->keyPressed(characters); }
void AppDelegate::konami(int keyCode) { matcher_->konami(keyCode); }
void AppDelegate::rotateLock(double t) { wiggles_->rotateLock(t); }
void AppDelegate::rotateLockRightKey(double t) { wiggles_->rotateLockRightKey(t); }
void AppDelegate::screenWiggle() { wiggles_->screenWiggle(); }
void AppDelegate::passwordEntered(TextField& sender) { typedPassword_->passwordEntered(sender); }
void AppDelegate::saveNewPassword() { passwordSetup_->saveNewPassword(); }
void AppDelegate::alertDidEnd(int returnCode) { passwordSetup_->alertDidEnd(returnCode); }
void AppDelegate::savePassword() { passwordSetup_->savePassword(); }
void AppDelegate::closePreferences(const std::string& text) { passwordSetup_->closePreferences(text); }
void AppDelegate::securityLevel() { passwordSetup_->securityLevel(); }

void AppDelegate::positionLock() { layout_->positionLock(); }
void AppDelegate::updateBackground() { backgroundComposer_->updateBackground(); }
void AppDelegate::updateIconPositions(bool force) { layout_->updateIconPositions(force); }
void AppDelegate::updateBattery(bool force) { battery_->updateBattery(force); }
void AppDelegate::updateDoNotDisturb(bool force) { layout_->updateDoNotDisturb(force); }
void AppDelegate::updateShutDown(bool force) { layout_->updateShutDown(force); }
bool AppDelegate::didResolutionChange() const { return layout_->didResolutionChange(); }
double AppDelegate::batteryShift() const { return layout_->batteryShift(); }
Size AppDelegate::lockScreenSize() const { return layout_->lockScreenSize(); }
void AppDelegate::sizeLockWindow() { layout_->sizeLockWindow(); }
void AppDelegate::applicationDidChangeScreenParameters() { layout_->applicationDidChangeScreenParameters(); }
void AppDelegate::setShadows() { textColoring_->setShadows(); }

void AppDelegate::updateTime() { clock_->updateTime(); }
bool AppDelegate::showChargePercentage() { return battery_->showChargePercentage(); }
void AppDelegate::setMail(int count) { mail_->setMail(count); }
void AppDelegate::setMailCount(int count) { mail_->setMailCount(count); }
int AppDelegate::mailCount() const { return mail_->mailCount(); }
void AppDelegate::updateMail() { mail_->updateMail(); }
void AppDelegate::lockAppleScript() { lock(); }
void AppDelegate::updateDoNotDisturbImage() { doNotDisturb_->updateDoNotDisturbImage(); }
void AppDelegate::toggleDoNotDisturb() { doNotDisturb_->toggleDoNotDisturb(); }
void AppDelegate::capslockOn() { capsLock_->capslockOn(); }
void AppDelegate::capslockOff() { capsLock_->capslockOff(); }

void AppDelegate::getPreviousBrightness() { displayPower_->getPreviousBrightness(); }
void AppDelegate::turnOffDisplay() { displayPower_->turnOffDisplay(); }
void AppDelegate::armDisplayOffTimer() { displayPower_->armDisplayOffTimer(); }
void AppDelegate::wakeDisplay() { displayPower_->wakeDisplay(); }
void AppDelegate::restoreDisplay() { displayPower_->restoreDisplay(); }
void AppDelegate::simulateClick() { displayPower_->simulateClick(); }
void AppDelegate::dimApplescript() { dimming_->dimApplescript(); }
void AppDelegate::sleep() { sleepObserver_->sleep(); }
void AppDelegate::wakeClick() { sleepObserver_->wakeClick(); }

}  // namespace sg
