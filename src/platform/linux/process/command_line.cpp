// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/command_line.h"

#include <QtGlobal>
#include <cstdlib>
#include <string_view>

#include "guard/protocol.h"

namespace sg {

// Reads the arguments once from left to right, collecting flags, and picks the action after the
// loop, so the order of --lock, --wait and --preferences makes no difference. Help, version and an
// unknown option return at once, and what follows them is not read: `--help --bogus` gives help,
// while `--bogus --help` is invalid. Without options the action keeps its default, run. The error
// and usage texts are only marked for translation here and leave as English.
CommandLine CommandLine::parse(int argc, char** argv) {
  CommandLine line;
  bool lock = false;
  bool preferences = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--lock") {
      lock = true;
    } else if (argument == "--preferences") {
      preferences = true;
    } else if (argument == "--wait") {
      line.wait = true;
    } else if (argument == "--help" || argument == "-h") {
      line.action = Action::help;
      return line;
    } else if (argument == "--version") {
      line.action = Action::version;
      return line;
    } else if (argument == guard::lockedArgument && std::getenv(guard::socketVariable)) {
      // Only with the guard's socket: typed by hand it would let a second
      // locker past the check for one that runs.
      line.restarted = true;
    } else {
      line.action = Action::invalid;
      // The placeholder stays in the text, since a translation is looked up by the exact marked
      // string; the argument travels beside it in errorArgument.
      line.error = QT_TRANSLATE_NOOP("Stillgate", "unknown option %1");
      line.errorArgument = argument;
      return line;
    }
  }
  // Tested ahead of the rule for --wait, so that `--preferences --wait` is told that --preferences
  // goes alone, and not to add --lock, which would be refused as well.
  if (preferences && (lock || line.wait)) {
    line.action = Action::invalid;
    line.error = QT_TRANSLATE_NOOP("Stillgate", "--preferences goes alone");
  } else if (line.wait && !lock) {
    line.action = Action::invalid;
    line.error = QT_TRANSLATE_NOOP("Stillgate", "--wait goes with --lock");
  } else if (lock) {
    line.action = Action::lock;
  } else if (preferences) {
    line.action = Action::preferences;
  }
  // A restart by the guard changes no action: with the locked argument alone, this returns run
  // with restarted set.
  return line;
}

const char* CommandLine::usage() {
  return QT_TRANSLATE_NOOP("Stillgate",
                           "Usage: stillgate [--lock [--wait] | --preferences]\n"
                           "A screen locker that lives in the tray. Without options it starts, unless\n"
                           "it already runs on this display: then that one opens its preferences.\n"
                           "\n"
                           "  --lock     lock the screen through the Stillgate of this display, starting\n"
                           "             one if none runs; returns once every screen is covered and the\n"
                           "             input is held; refused, with exit status 1, until a password\n"
                           "             has been chosen\n"
                           "  --wait     with --lock, return only once the screen is unlocked again\n"
                           "             (for xss-lock)\n"
                           "  --preferences\n"
                           "             open the preferences of the Stillgate of this display,\n"
                           "             starting one if none runs (for a desktop without a tray);\n"
                           "             refused, with exit status 1, while the screen is locked\n"
                           "  --help     show this help\n"
                           "  --version  show the version\n");
}

const char* CommandLine::version() { return STILLGATE_VERSION; }

}  // namespace sg
