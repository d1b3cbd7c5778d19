#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event.h"
#include "platform/geometry.h"
#include "platform/image.h"
#include "platform/menu.h"

namespace sg {

// The displays, in the platform's order; the first is the main screen.
class Screens {
 public:
  virtual ~Screens() = default;
  virtual std::vector<Rect> screens() const = 0;
  // Width and height of the current mode of the first active display.
  virtual Size displayModeSize() const = 0;
  virtual void observeChanges(std::function<void()> observer) = 0;
};

// The main screen, or an empty frame while there is no screen at all.
inline Rect firstScreen(const Screens& screens) {
  const auto all = screens.screens();
  return all.empty() ? Rect{} : all.front();
}

struct PowerSourceDescription {
  std::optional<int> currentCapacity;
  std::optional<int> maxCapacity;
};

class PowerSources {
 public:
  virtual ~PowerSources() = default;
  // One entry per power source; an entry without a description is empty.
  virtual std::vector<std::optional<PowerSourceDescription>> sources() const = 0;
  virtual bool externalPowerAdapter() const = 0;
};

// The lock-down of the desktop while the lock screen is up: keyboard and
// pointer held for the lock window, so that no other program gets input.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // Holds the input, or lets it go; false when it cannot be held.
  virtual bool holdInput(bool hold) = 0;
};

// Brightness of the main display, 0 to 1. Without a controllable display
// reading gives 0 and writing does nothing.
class Brightness {
 public:
  virtual ~Brightness() = default;
  virtual float brightness() const = 0;
  virtual void setBrightness(float value) = 0;
};

class SyntheticInput {
 public:
  virtual ~SyntheticInput() = default;
  // A left click at the point (global coordinates, origin top-left of the
  // main display, y down), then the pointer back where it was.
  virtual void click(Point at) = 0;
};

// Notices of the desktop session.
class SystemNotifications {
 public:
  virtual ~SystemNotifications() = default;
  // Another screen locker of the session has engaged.
  virtual void observeScreenIsLocked(std::function<void()> observer) = 0;
  // The session is asked to lock, as by the login manager.
  virtual void observeLockRequested(std::function<void()> observer) = 0;
  // The machine is about to sleep; it waits a moment for what the observer
  // puts on screen.
  virtual void observeWillSleep(std::function<void()> observer) = 0;
  virtual void observeDidWake(std::function<void()> observer) = 0;
};

struct ScriptResult {
  enum class Status { finished, loadError, runError };
  Status status = Status::finished;
  std::string error;
};

// Script resources run as child processes, never blocking the caller.
class Scripts {
 public:
  virtual ~Scripts() = default;
  virtual void run(const std::string& name, std::function<void(const ScriptResult&)> done) = 0;
};

// What the outside world may ask of us through the scripting interface.
class ScriptingHandler {
 public:
  virtual ~ScriptingHandler() = default;
  virtual int mail() = 0;
  virtual void setMail(int value) = 0;
  virtual int lock() = 0;
  virtual void setLock(int value) = 0;
};

class Scripting {
 public:
  virtual ~Scripting() = default;
  virtual void publish(ScriptingHandler& handler) = 0;
};

class Images {
 public:
  virtual ~Images() = default;
  // A resource image by name; none when there is no such resource.
  virtual ImagePtr imageNamed(const std::string& name) = 0;
  // A picture decoded from file contents; none when it does not decode.
  virtual ImagePtr imageWithData(const std::string& bytes) = 0;
};

class Workspace {
 public:
  virtual ~Workspace() = default;
  // Shows a web page in the user's browser.
  virtual void openURL(const std::string& url) = 0;
  // The contents at a URL; only local files are read.
  virtual std::optional<std::string> contentsOfURL(const std::string& url) const = 0;
};

class Paths {
 public:
  virtual ~Paths() = default;
  // The folder of both settings files, created owner-only if missing.
  virtual std::string libraryFolder() const = 0;
};

struct HourMinute {
  int hour = 0;
  int minute = 0;
};

class Locale {
 public:
  virtual ~Locale() = default;
  virtual std::string shortTime() const = 0;
  virtual std::string localizedInteger(int value) const = 0;
  virtual HourMinute currentHourMinute() const = 0;
};

class Window;

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message with one button, in front of every other window.
  virtual void alert(const std::string& message) = 0;
  // A message on a window, answered with 1000 for the first button, 1001
  // for the second and so on.
  virtual void sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
                     std::function<void(int returnCode)> done) = 0;
};

// Every input event, before it is dispatched to a window.
class Events {
 public:
  virtual ~Events() = default;
  virtual void observeEvents(std::function<void(const Event&)> observer) = 0;
};

// What the icon in the status area reports of the mouse.
class StatusItemHandler {
 public:
  virtual ~StatusItemHandler() = default;
  // A press of the main button, with the modifier flags held.
  virtual void mouseDown(std::uint64_t modifierFlags) = 0;
  // Its release, inside the icon or not.
  virtual void mouseUp(bool inside) = 0;
  virtual void rightMouseDown() = 0;
  virtual void menuWillOpen() = 0;
  virtual void menuDidClose() = 0;
};

// The icon in the desktop's status area.
class StatusBar {
 public:
  virtual ~StatusBar() = default;
  // Shows the icon as soon as the desktop has a status area, and keeps
  // trying until it has one.
  virtual void show(StatusItemHandler& handler, ImagePtr image, const std::string& toolTip) = 0;
  virtual void setImage(ImagePtr image) = 0;
  // Opens the menu under the icon. An item chosen from it acts once the
  // menu has closed and let go of the mouse and keyboard.
  virtual void popUpMenu(const MenuPtr& menu) = 0;
};

// One system-wide key combination. Modifiers are masks of 256 (Command),
// 512 (Shift), 2048 (Option) and 4096 (Control), added up.
class HotKeys {
 public:
  virtual ~HotKeys() = default;
  // The key is the character as typed, so that it follows the keyboard
  // layout; the virtual key code names it where the character cannot.
  // Answers false when the combination cannot be had.
  virtual bool registerHotKey(std::uint16_t keyCode, const std::string& character, std::uint32_t modifiers,
                              std::function<void()> pressed) = 0;
  virtual void unregisterHotKey() = 0;
};

class Log {
 public:
  virtual ~Log() = default;
  virtual void log(const std::string& line) = 0;
};

}  // namespace sg
