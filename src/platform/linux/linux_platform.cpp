// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/linux_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>

#include "guard/oom_score.h"
#include "platform/linux/dbus/linux_music_player.h"
#include "platform/linux/dbus/linux_power_sources.h"
#include "platform/linux/dbus/linux_scripting.h"
#include "platform/linux/dbus/linux_system_notifications.h"
#include "platform/linux/desktop/linux_login_items.h"
#include "platform/linux/desktop/linux_paths.h"
#include "platform/linux/desktop/linux_scripts.h"
#include "platform/linux/desktop/linux_workspace.h"
#include "platform/linux/desktop/resource_locator.h"
#include "platform/linux/linux_brightness.h"
#include "platform/linux/process/guard_link.h"
#include "platform/linux/process/linux_account_password.h"
#include "platform/linux/process/linux_log.h"
#include "platform/linux/process/linux_run_loop.h"
#include "platform/linux/process/shifted_clock.h"
#include "platform/linux/qt/linux_dialogs.h"
#include "platform/linux/qt/linux_events.h"
#include "platform/linux/qt/linux_form_window.h"
#include "platform/linux/qt/linux_images.h"
#include "platform/linux/qt/linux_locale.h"
#include "platform/linux/qt/linux_status_bar.h"
#include "platform/linux/qt/linux_text_measurement.h"
#include "platform/linux/qt/scene_accessible.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/wayland/wayland_client.h"
#include "platform/linux/wayland/wayland_hot_keys.h"
#include "platform/linux/wayland/wayland_presentation.h"
#include "platform/linux/wayland/wayland_scene.h"
#include "platform/linux/wayland/wayland_window.h"
#include "platform/linux/x11/forwarded_keys.h"
#include "platform/linux/x11/linux_hot_keys.h"
#include "platform/linux/x11/linux_presentation.h"
#include "platform/linux/x11/linux_screens.h"
#include "platform/linux/x11/linux_synthetic_input.h"
#include "platform/linux/x11/linux_window.h"
#include "platform/linux/x11/linux_window_registry.h"

namespace sg {

namespace {

// No write may end the program: a reader of our standard error, a child or
// a peer that has gone answers EPIPE rather than SIGPIPE. A standard stream
// that was closed on us gets /dev/null, or the next file or socket we open
// would take its number and our log lines with it.
void guardProcess() {
  ::signal(SIGPIPE, SIG_IGN);
  guard::lowerOomScore();
  // Upwards from 0, because open() takes the lowest free number: with 0 open and 1 closed,
  // /dev/null lands on 1, just where it is needed.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::fcntl(fd, F_GETFD) == -1) {
      // Standard input is opened for reading, the two outputs for writing, as their users expect.
      const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      // A descriptor that landed on another number fills no gap and is not kept.
      if (null >= 0 && null != fd) ::close(null);
    }
}

std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) {
  // Before the application is made, for Qt opens its own connections there, and one of them could
  // land on a standard stream's number.
  guardProcess();
  QApplication::setApplicationName(QStringLiteral("stillgate"));
  auto application = std::make_unique<QApplication>(argc, argv);
  // The program lives in the status area; closing a window never ends it.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt drops a ConfigureNotify when a later one of the same window is
  // queued, and with our watch on the root's children another window's
  // resize counts as the root's: a monitor added while we were busy would
  // go unseen, and uncovered. Set after the application, which turns it on.
  QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  installSceneAccessibility();
  return application;
}

}  // namespace

// Members are made in the order the header declares them, whatever the order of this list, so a
// service may only take references to those declared above it. The list must follow the header
// when a service is added. The Wayland client, the scene, the forwarded keys and the presentation
// are not in the list: they start empty and are filled in the body, by the kind of session.
LinuxPlatform::LinuxPlatform(int& argc, char** argv, bool wayland)
    : application_(makeApplication(argc, argv)),
      resources_(std::make_unique<ResourceLocator>()),
      translations_(std::make_unique<Translations>(*resources_)),
      log_(std::make_unique<LinuxLog>()),
      clock_(std::make_unique<ShiftedClock>(*log_)),
      runLoop_(std::make_unique<LinuxRunLoop>(*clock_)),
      screens_(std::make_unique<LinuxScreens>()),
      windows_(std::make_unique<LinuxWindowRegistry>()),
      guard_(std::make_unique<GuardLink>(*log_, QCoreApplication::arguments().mid(1), wayland)),
      syntheticInput_(std::make_unique<LinuxSyntheticInput>()),
      images_(std::make_unique<LinuxImages>(*resources_)),
      powerSources_(std::make_unique<LinuxPowerSources>()),
      musicPlayer_(std::make_unique<LinuxMusicPlayer>(*images_)),
      textMeasurement_(std::make_unique<LinuxTextMeasurement>()),
      brightness_(std::make_unique<LinuxBrightness>()),
      notifications_(std::make_unique<LinuxSystemNotifications>(*log_)),
      scripts_(std::make_unique<LinuxScripts>(*resources_)),
      scripting_(std::make_unique<LinuxScripting>(*log_)),
      workspace_(std::make_unique<LinuxWorkspace>(*screens_, *images_)),
      paths_(std::make_unique<LinuxPaths>()),
      locale_(std::make_unique<LinuxLocale>(*clock_)),
      dialogs_(std::make_unique<LinuxDialogs>()),
      loginItems_(std::make_unique<LinuxLoginItems>(*log_)),
      events_(std::make_unique<LinuxEvents>()),
      statusBar_(std::make_unique<LinuxStatusBar>(*log_)),
      hotKeys_(wayland ? std::unique_ptr<HotKeys>(std::make_unique<WaylandHotKeys>(*log_))
                       : std::make_unique<LinuxHotKeys>(*log_)),
      accountPassword_(std::make_unique<LinuxAccountPassword>()) {
  // Kept apart from the connection's success: cannotLock() is true just when Wayland was asked for
  // and wayland_ stayed empty.
  waylandAsked_ = wayland;
  if (wayland) wayland_ = WaylandClient::connect(*log_);
  // The scene exists only with a reached compositor, and createWindow() goes by it. The
  // presentation keeps to the scene and the guard link, both declared before it and so destroyed
  // after it.
  if (wayland_) {
    scene_ = std::make_unique<WaylandScene>(*screens_);
    // The reason for a refused lock is passed on to the scripting service, which already exists,
    // as the initializers ran before this body.
    presentation_ = std::make_unique<WaylandPresentation>(
        *wayland_, *scene_, *guard_, *log_, [this](const std::string& why) { scripting_->lockRefused(why); });
  }
  // A Wayland session never falls back to the X11 lock. Where the compositor was not reached,
  // there is no presentation from here on, and cannotLock() says so.
  if (wayland) return;
  forwardedKeys_ = std::make_unique<ForwardedKeys>();
  // The X11 presentation keeps references to all four and registers observers with the guard link,
  // so each of them must outlive it; the header's order of members sees to that.
  presentation_ = std::make_unique<LinuxPresentation>(*windows_, *guard_, *forwardedKeys_, *log_);
}

// Defined here and not in the header, which only forward-declares the services: unique_ptr needs
// the complete types to delete them.
LinuxPlatform::~LinuxPlatform() = default;

// Runs the event loop until something quits the application, such as terminate(), and returns its
// exit code.
int LinuxPlatform::exec() { return application_->exec(); }

// Both answers about a restart come from the guard link, which was given the command line without
// the program's name.
bool LinuxPlatform::restartedLocked() const { return guard_->restartedLocked(); }

bool LinuxPlatform::startedByForeignGuard() const { return guard_->startedByForeignGuard(); }

RunLoop& LinuxPlatform::runLoop() { return *runLoop_; }

// Forms are Qt main windows in either kind of session. A borderless window goes to the Wayland
// scene if there is one; everything else, borderless windows without a scene included, becomes a
// LinuxWindow.
WindowPtr LinuxPlatform::createWindow(Rect frame, WindowStyle style) {
  if (style == WindowStyle::form) return std::make_shared<LinuxFormWindow>(frame, *screens_, *images_);
  if (style == WindowStyle::borderless && scene_)
    return std::make_shared<WaylandWindow>(frame, *scene_, *events_);
  return std::make_shared<LinuxWindow>(frame, style, *screens_, *windows_, *events_);
}

// This and the accessors below hand out references to services the platform owns; none may be used
// after the platform is gone.
Screens& LinuxPlatform::screens() { return *screens_; }
PowerSources& LinuxPlatform::powerSources() { return *powerSources_; }

MusicPlayer& LinuxPlatform::musicPlayer() { return *musicPlayer_; }

TextMeasurement& LinuxPlatform::textMeasurement() { return *textMeasurement_; }
// Which presentation this is was settled in the constructor; callers see only the common
// interface.
Presentation& LinuxPlatform::presentation() { return *presentation_; }
Brightness& LinuxPlatform::brightness() { return *brightness_; }
SyntheticInput& LinuxPlatform::syntheticInput() { return *syntheticInput_; }
SystemNotifications& LinuxPlatform::notifications() { return *notifications_; }
Scripts& LinuxPlatform::scripts() { return *scripts_; }
Scripting& LinuxPlatform::scripting() { return *scripting_; }
Images& LinuxPlatform::images() { return *images_; }
Workspace& LinuxPlatform::workspace() { return *workspace_; }
Paths& LinuxPlatform::paths() { return *paths_; }
Locale& LinuxPlatform::locale() { return *locale_; }
Log& LinuxPlatform::log() { return *log_; }
Dialogs& LinuxPlatform::dialogs() { return *dialogs_; }
LoginItems& LinuxPlatform::loginItems() { return *loginItems_; }
Events& LinuxPlatform::events() { return *events_; }
StatusBar& LinuxPlatform::statusBar() { return *statusBar_; }
// Chosen by the session asked for, not by whether the compositor was reached: a Wayland start has
// the Wayland hot keys even when cannotLock() is true.
HotKeys& LinuxPlatform::hotKeys() { return *hotKeys_; }
AccountPassword& LinuxPlatform::accountPassword() { return *accountPassword_; }
void LinuxPlatform::terminate() {
  // Queued, so that the caller finishes its work before the loop ends. A request made before
  // exec() is not lost either: it waits in the queue, where a direct quit() would have no loop to
  // end.
  QMetaObject::invokeMethod(application_.get(), &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace sg
