// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sg {

// What `stillgate` was asked to do. Read before anything else starts, so
// that a wrong option or a lock request costs no display and no guard.
struct CommandLine {
  enum class Action {
    run,          // the tray program
    lock,         // lock the one of this display, starting it if none runs
    preferences,  // open the preferences of the one of this display, likewise
    help,         // the usage on standard output
    version,      // the version on standard output
    invalid,      // the usage on standard error, and exit status 2
  };

  Action action = Action::run;
  // With lock: return only once the screen is unlocked again.
  bool wait = false;
  // A guard started us again in the locked state after a crash.
  bool restarted = false;
  // What was wrong, for invalid, in English; "%1" stands for the argument.
  std::string error;
  std::string errorArgument;

  static CommandLine parse(int argc, char** argv);
  static const char* usage();
  static const char* version();
};

}  // namespace sg
