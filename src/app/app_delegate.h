#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "app/settings_store.h"
#include "appearance/background_state.h"
#include "lock/lock_state.h"
#include "platform/platform.h"

namespace sg {

class Startup;
class LockController;
class Layout;
class BackgroundComposer;
class TextColoring;
class Clock;
class BatteryIndicator;
class MailIndicator;
class ScriptApplication;
class DoNotDisturb;
class DisplayPower;
class Dimming;

// The controller every entry point reaches. It holds the shared state and
// hands each operation to the component that carries it out.
class AppDelegate {
 public:
  explicit AppDelegate(Platform& platform);
  ~AppDelegate();
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // Start-up.
  void applicationDidFinishLaunching();
  void screenLocked();

  // Locking and unlocking.
  void lock();
  void unlock();
  bool isLockActive() const { return state_.lockActive; }
  bool getLocked() const { return state_.locked; }
  bool getUnlocking() const { return state_.unlocking; }
  void setTimer(TimerPtr timer) { timers_.timer = std::move(timer); }
  TimerPtr getTimer() const { return timers_.timer; }
  void animateWasActive() { state_.animateWasActive = true; }
  void makeWindowKey();
  void actuallyCloseWindow();

  // Appearance.
  void positionLock();
  void updateBackground();
  void updateIconPositions(bool force);
  void updateBattery(bool force);
  void updateDoNotDisturb(bool force);
  void updateShutDown(bool force);
  bool didResolutionChange() const;
  double batteryShift() const;
  Size lockScreenSize() const;
  void applicationDidChangeScreenParameters();
  void setShadows();

  // Status items.
  void updateTime();
  bool showChargePercentage();
  void setMail(int count);
  void setMailCount(int count);
  int mailCount() const;
  void updateMail();
  void lockAppleScript();
  void updateDoNotDisturbImage();

  // Screen and power.
  void getPreviousBrightness();
  void turnOffDisplay();
  void simulateClick();
  void dimApplescript();
  void setBrightness(float value) { brightness_ = value; }
  float getLockBrightness() const { return settings_.lockBrightness; }
  float savedBrightness() const { return brightness_; }

  // Shared state, for the components.
  Platform& platform() { return platform_; }
  Settings& settings() { return settings_; }
  const Settings& settings() const { return settings_; }
  SettingsStore& store() { return store_; }
  LockState& state() { return state_; }
  LockTimers& timers() { return timers_; }
  LockScreenElements& elements() { return elements_; }
  const LockScreenElements& elements() const { return elements_; }
  BackgroundState& background() { return background_; }
  const BackgroundState& background() const { return background_; }
  // The unlock sequence; none until one is saved.
  std::optional<std::vector<std::string>>& passwordKeys() { return passwordKeys_; }
  bool noBattery() const { return noBattery_; }
  void setNoBattery() { noBattery_ = true; }
  ImagePtr imageNamed(const std::string& name) { return platform_.images().imageNamed(name); }
  void log(const std::string& line) { platform_.log().log(line); }

 private:
  Platform& platform_;
  Settings settings_;
  SettingsStore store_;
  LockState state_;
  LockTimers timers_;
  LockScreenElements elements_;
  BackgroundState background_;
  std::optional<std::vector<std::string>> passwordKeys_;
  bool noBattery_ = false;
  float brightness_ = 0;

  std::unique_ptr<Startup> startup_;
  std::unique_ptr<LockController> lockController_;
  std::unique_ptr<Layout> layout_;
  std::unique_ptr<BackgroundComposer> backgroundComposer_;
  std::unique_ptr<TextColoring> textColoring_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<BatteryIndicator> battery_;
  std::unique_ptr<MailIndicator> mail_;
  std::unique_ptr<ScriptApplication> scriptApplication_;
  std::unique_ptr<DoNotDisturb> doNotDisturb_;
  std::unique_ptr<DisplayPower> displayPower_;
  std::unique_ptr<Dimming> dimming_;
};

}  // namespace sg
