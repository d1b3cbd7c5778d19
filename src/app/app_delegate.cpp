#include "app/app_delegate.h"

#include "app/startup.h"
#include "appearance/background_composer.h"
#include "appearance/layout.h"
#include "appearance/text_coloring.h"
#include "display/dimming.h"
#include "display/display_power.h"
#include "lock/lock_controller.h"
#include "status/battery_indicator.h"
#include "status/clock.h"
#include "status/do_not_disturb.h"
#include "status/mail_indicator.h"
#include "status/script_application.h"

namespace sg {

AppDelegate::AppDelegate(Platform& platform)
    : platform_(platform),
      store_(platform.paths(), platform.log()),
      elements_(loadInterface(platform)),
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
      dimming_(std::make_unique<Dimming>(*this)) {}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching() {
  startup_->applicationDidFinishLaunching();
  platform_.scripting().publish(*scriptApplication_);
}

void AppDelegate::screenLocked() { unlock(); }

void AppDelegate::lock() { lockController_->lock(); }
void AppDelegate::unlock() { lockController_->unlock(); }
void AppDelegate::makeWindowKey() { lockController_->makeWindowKey(); }
void AppDelegate::actuallyCloseWindow() { lockController_->actuallyCloseWindow(); }

void AppDelegate::positionLock() { layout_->positionLock(); }
void AppDelegate::updateBackground() { backgroundComposer_->updateBackground(); }
void AppDelegate::updateIconPositions(bool force) { layout_->updateIconPositions(force); }
void AppDelegate::updateBattery(bool force) { battery_->updateBattery(force); }
void AppDelegate::updateDoNotDisturb(bool force) { layout_->updateDoNotDisturb(force); }
void AppDelegate::updateShutDown(bool force) { layout_->updateShutDown(force); }
bool AppDelegate::didResolutionChange() const { return layout_->didResolutionChange(); }
double AppDelegate::batteryShift() const { return layout_->batteryShift(); }
Size AppDelegate::lockScreenSize() const { return layout_->lockScreenSize(); }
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

void AppDelegate::getPreviousBrightness() { displayPower_->getPreviousBrightness(); }
void AppDelegate::turnOffDisplay() { displayPower_->turnOffDisplay(); }
void AppDelegate::simulateClick() { displayPower_->simulateClick(); }
void AppDelegate::dimApplescript() { dimming_->dimApplescript(); }

}  // namespace sg
