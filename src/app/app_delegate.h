#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lock_screen_elements.h"
#include "app/settings.h"
#include "app/settings_store.h"
#include "appearance/background_state.h"
#include "input/unlock_sequence.h"
#include "lock/lock_state.h"
#include "platform/interface_file.h"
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
class UnlockMatcher;
class Wiggles;
class TypedPassword;
class PasswordSetup;
class KeyListener;
class WindowController;
class CapsLockNotice;
class ViewForStatus;
class StatusMenuActions;
class DelayedLock;
class HotKey;
class SleepObserver;
class CircuitWindow;

// The controller every entry point reaches. It holds the shared state and
// hands each operation to the component that carries it out.
class AppDelegate : public InterfaceActions {
 public:
  explicit AppDelegate(Platform& platform);
  ~AppDelegate() override;
  AppDelegate(const AppDelegate&) = delete;
  AppDelegate& operator=(const AppDelegate&) = delete;

  // Start-up.
  void awakeFromNib();
  void applicationDidFinishLaunching();
  void screenLocked();

  // The status item and its menu.
  void controlClicked();
  void openAbout() override;
  void openHelp() override;
  void openUsersSite() override;
  void quit() override;
  void timeLockout(MenuItem& item);
  bool isHighlighted() const;

  // The global shortcut.
  void buildDelayedLockMenu();
  void installHotKey();
  void reinstallHotKey();
  void hotKeyHandler();
  void shortcutText(const std::string& text);
  void firstShortcutModifier(int tag);
  void secondShortcutModifier(int tag);
  void thirdShortcutModifier(int tag);
  void toggleKeyboardShortcut();
  bool isHotKey(const Event& event) const;
  std::string shortcutHelpText() const;

  // Locking and unlocking.
  void lock() override;
  void unlock();
  bool isLockActive() const { return state_.lockActive; }
  bool getLocked() const { return state_.locked; }
  bool getUnlocking() const { return state_.unlocking; }
  void setTimer(TimerPtr timer) { timers_.timer = std::move(timer); }
  TimerPtr getTimer() const { return timers_.timer; }
  void showCircuitWindow();
  void orderOutCircuitWindow();
  void releaseCircuitWindow();
  WindowPtr circuit() const;

  // Unlock input.
  void sendEvent(const Event& event);
  void keyPressed(const std::u16string& characters);
  void konami(int keyCode);
  void rotateLock(double t);
  void rotateLockRightKey(double t);
  void screenWiggle();
  void passwordEntered(TextField& sender) override;
  void saveNewPassword() override;
  void alertDidEnd(int returnCode);
  void savePassword();
  void closePreferences(const std::string& text);
  void securityLevel();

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
  void sizeLockWindow();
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
  void toggleDoNotDisturb();
  void capslockOn();
  void capslockOff();

  // Screen and power.
  void getPreviousBrightness();
  void turnOffDisplay();
  void armDisplayOffTimer();
  void wakeDisplay();
  void restoreDisplay();
  void simulateClick();
  void dimApplescript();
  void sleep();
  void wakeClick();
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
  Outlets& outlets() { return outlets_; }
  UnlockSequence& sequence() { return sequence_; }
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
  Outlets outlets_;
  LockScreenElements elements_;
  BackgroundState background_;
  UnlockSequence sequence_;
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
  std::unique_ptr<UnlockMatcher> matcher_;
  std::unique_ptr<Wiggles> wiggles_;
  std::unique_ptr<TypedPassword> typedPassword_;
  std::unique_ptr<PasswordSetup> passwordSetup_;
  std::unique_ptr<KeyListener> keyListener_;
  std::unique_ptr<WindowController> windowController_;
  std::unique_ptr<CapsLockNotice> capsLock_;
  std::unique_ptr<ViewForStatus> viewForStatus_;
  std::unique_ptr<StatusMenuActions> statusMenuActions_;
  std::unique_ptr<DelayedLock> delayedLock_;
  std::unique_ptr<HotKey> hotKey_;
  std::unique_ptr<SleepObserver> sleepObserver_;
  std::unique_ptr<CircuitWindow> circuitWindow_;
};

}  // namespace sg
