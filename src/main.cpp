// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app_delegate.h"
#include "platform/linux/dbus/display_instance.h"
#include "platform/linux/dbus/lock_client.h"
#include "platform/linux/dbus/preferences_client.h"
#include "platform/linux/desktop/resource_locator.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/process/command_line.h"
#include "platform/linux/process/linux_log.h"
#include "platform/linux/qt/translations.h"
#include "platform/linux/wayland/session_choice.h"
#include "platform/translatable.h"

namespace {

// Help and complaints in the user's language, with no display: an
// application of the core alone, for the translations.
struct Told {
  Told(int& argc, char** argv) : application(argc, argv), translations(sg::ResourceLocator()) {}
  static std::string text(const std::string& english) { return sg::translated(english).toStdString(); }
  QCoreApplication application;
  sg::Translations translations;
};

}  // namespace

int main(int argc, char** argv) {
  // Not even a word to a reader that has gone may end us.
  ::signal(SIGPIPE, SIG_IGN);
  const sg::CommandLine line = sg::CommandLine::parse(argc, argv);
  switch (line.action) {
    case sg::CommandLine::Action::help: {
      const Told told(argc, argv);
      std::fputs(Told::text(sg::CommandLine::usage()).c_str(), stdout);
      return 0;
    }
    case sg::CommandLine::Action::version:
      std::printf("stillgate %s\n", sg::CommandLine::version());
      return 0;
    case sg::CommandLine::Action::invalid: {
      const Told told(argc, argv);
      const std::string error = sg::placed(Told::text(line.error), line.errorArgument);
      std::fprintf(stderr, "stillgate: %s\n%s", error.c_str(), Told::text(sg::CommandLine::usage()).c_str());
      return 2;
    }
    case sg::CommandLine::Action::lock:
      return sg::LockClient::run(argc, argv, line.wait);
    case sg::CommandLine::Action::preferences:
      return sg::PreferencesClient::run(argc, argv, true);
    case sg::CommandLine::Action::run:
      break;
  }
  const sg::Session session = sg::chooseSession();
  if (session == sg::Session::waylandWithoutLock) {
    sg::LinuxLog().log(sg::kNoSessionLock);
    return 1;
  }
  // Before the display and the guard: a second one starts neither.
  if (const std::string display = sg::display_instance::sessionDisplay(); !display.empty()) {
    sg::LinuxLog log;
    if (sg::display_instance::claim(display, line.restarted, log) == sg::display_instance::Claim::taken) {
      log.log("Stillgate is already running.");
      // Where no tray shows the one that runs, starting it again is a way to
      // its preferences; never a start of another. Status 0 whatever it
      // answers: `stillgate --lock`, which may have started us, takes it
      // for one that came first.
      sg::PreferencesClient::run(argc, argv, false);
      return 0;
    }
  }
  sg::LinuxPlatform platform(argc, argv, session == sg::Session::wayland);
  if (platform.startedByForeignGuard() || platform.cannotLock()) return 1;
  sg::AppDelegate delegate(platform);
  delegate.awakeFromNib();
  delegate.applicationDidFinishLaunching();
  if (platform.restartedLocked()) delegate.resumeLock();
  return platform.exec();
}
