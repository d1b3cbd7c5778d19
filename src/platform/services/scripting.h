// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace sg {

// What the outside world may ask of us through the scripting interface.
class ScriptingHandler {
 public:
  virtual ~ScriptingHandler() = default;
  virtual int mail() = 0;
  virtual void setMail(int value) = 0;
  virtual int lock() = 0;
  // Answers why no lock was made, for whoever wrote; empty when the lock
  // was made or was not asked for.
  virtual std::string setLock(int value) = 0;
  // Every screen is covered and the input is held.
  virtual bool locked() = 0;
  // Answers why the preferences window did not open, for whoever asked;
  // empty when it did.
  virtual std::string showPreferences() = 0;
};

class Scripting {
 public:
  virtual ~Scripting() = default;
  virtual void publish(ScriptingHandler& handler) = 0;
  // Tells those who wait for a lock, or for its end, that locked() changed.
  virtual void lockedChanged(bool locked) = 0;
};

}  // namespace sg
