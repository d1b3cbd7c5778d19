// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/platform.h"

class QApplication;

namespace sg {

class ForwardedKeys;
class LinuxAccountPassword;
class GuardLink;
class LinuxBrightness;
class LinuxDialogs;
class LinuxEvents;
class LinuxHotKeys;
class LinuxStatusBar;
class LinuxImages;
class LinuxLocale;
class LinuxLog;
class LinuxLoginItems;
class LinuxPaths;
class LinuxPowerSources;
class LinuxMusicPlayer;
class LinuxTextMeasurement;
class LinuxPresentation;
class LinuxRunLoop;
class LinuxScreens;
class LinuxScripting;
class LinuxScripts;
class LinuxSyntheticInput;
class LinuxSystemNotifications;
class LinuxWindowRegistry;
class LinuxWorkspace;
class ResourceLocator;
class ShiftedClock;
class Translations;
class WaylandClient;
class WaylandScene;

// The desktop on Linux: Qt's application and event loop, X11 through xcb,
// the session and system buses.
class LinuxPlatform : public Platform {
 public:
  // On Wayland the lock is the compositor's session lock, and the
  // borderless windows are shown on its lock surfaces; X11 otherwise.
  LinuxPlatform(int& argc, char** argv, bool wayland = false);
  ~LinuxPlatform() override;

  int exec();
  // A guard started us again after a crash: the screen is to be locked.
  bool restartedLocked() const;
  // Started again by a guard of another protocol version, which keeps its
  // lock: nothing here may take it over.
  bool startedByForeignGuard() const;
  // A Wayland session whose compositor could not be reached for its lock.
  bool cannotLock() const { return waylandAsked_ && !wayland_; }

  RunLoop& runLoop() override;
  // A form gets a LinuxFormWindow; the other styles get a LinuxWindow, which is also passed the
  // window registry and the events.
  WindowPtr createWindow(Rect frame, WindowStyle style) override;

  Screens& screens() override;
  PowerSources& powerSources() override;
  MusicPlayer& musicPlayer() override;
  TextMeasurement& textMeasurement() override;
  Presentation& presentation() override;
  Brightness& brightness() override;
  SyntheticInput& syntheticInput() override;
  SystemNotifications& notifications() override;
  Scripts& scripts() override;
  Scripting& scripting() override;
  Images& images() override;
  Workspace& workspace() override;
  Paths& paths() override;
  Locale& locale() override;
  Log& log() override;
  LoginItems& loginItems() override;
  Dialogs& dialogs() override;
  Events& events() override;
  StatusBar& statusBar() override;
  HotKeys& hotKeys() override;
  AccountPassword& accountPassword() override;
  void terminate() override;

 private:
  // The application comes first and goes last: every service needs it.
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<ResourceLocator> resources_;
  std::unique_ptr<Translations> translations_;
  std::unique_ptr<LinuxLog> log_;
  std::unique_ptr<ShiftedClock> clock_;
  std::unique_ptr<LinuxRunLoop> runLoop_;
  std::unique_ptr<LinuxScreens> screens_;
  std::unique_ptr<LinuxWindowRegistry> windows_;
  std::unique_ptr<GuardLink> guard_;
  std::unique_ptr<WaylandClient> wayland_;
  std::unique_ptr<WaylandScene> scene_;
  std::unique_ptr<ForwardedKeys> forwardedKeys_;
  std::unique_ptr<Presentation> presentation_;
  std::unique_ptr<LinuxSyntheticInput> syntheticInput_;
  std::unique_ptr<LinuxImages> images_;
  std::unique_ptr<LinuxPowerSources> powerSources_;
  std::unique_ptr<LinuxMusicPlayer> musicPlayer_;
  std::unique_ptr<LinuxTextMeasurement> textMeasurement_;
  std::unique_ptr<LinuxBrightness> brightness_;
  std::unique_ptr<LinuxSystemNotifications> notifications_;
  std::unique_ptr<LinuxScripts> scripts_;
  std::unique_ptr<LinuxScripting> scripting_;
  std::unique_ptr<LinuxWorkspace> workspace_;
  std::unique_ptr<LinuxPaths> paths_;
  std::unique_ptr<LinuxLocale> locale_;
  std::unique_ptr<LinuxDialogs> dialogs_;
  std::unique_ptr<LinuxLoginItems> loginItems_;
  std::unique_ptr<LinuxEvents> events_;
  std::unique_ptr<LinuxStatusBar> statusBar_;
  std::unique_ptr<HotKeys> hotKeys_;
  std::unique_ptr<LinuxAccountPassword> accountPassword_;
  bool waylandAsked_ = false;
};

}  // namespace sg
