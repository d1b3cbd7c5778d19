// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_platform.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace sg::test {

namespace {
// Holds the longer parts of the in-memory platform: the clock, scripts, pictures, the temporary
// home, key presses and the reset between controllers. Services record what they are told in plain
// members, and tests drive them by calling stored callbacks, as finish() and press() do. Dates are
// counted in seconds from a fixed day, so results do not depend on the real time.
constexpr double kSecondsPerDay = 86400;
// Some day of 2025, at midnight UTC.
constexpr double kToday = 9131 * kSecondsPerDay;
}  // namespace

PlistDate TestLocale::currentDate() const { return {kToday + clock.hour * 3600 + clock.minute * 60}; }

HourMinute TestLocale::hourMinuteOf(PlistDate date) const {
  // Rounds down before taking the remainder, which in C++ keeps the sign of the date. A date of
  // -60 leaves -60, and adding a day gives 86340, or 23:59.
  const auto inDay =
      static_cast<long long>(std::floor(date.seconds)) % static_cast<long long>(kSecondsPerDay);
  const auto seconds = inDay < 0 ? inDay + static_cast<long long>(kSecondsPerDay) : inDay;
  return {int(seconds / 3600), int(seconds % 3600 / 60)};
}

std::vector<std::string> TestScripts::names() const {
  std::vector<std::string> result;
  for (const auto& r : runs) result.push_back(r.name);
  return result;
}

void TestScripts::finish(const ScriptResult& result) {
  if (finished_ >= runs.size()) return;
  // The callback is copied and the run counted as finished before the call, because the callback
  // may start another script and so move the elements of `runs`.
  auto done = runs[finished_++].done;
  done(result);
}

ImagePtr TestImages::imageNamed(const std::string& name) {
  if (std::find(missing.begin(), missing.end(), name) != missing.end()) return nullptr;
  return std::make_shared<Image>(name, std::make_shared<TestImageData>(Size{25, 25}));
}

ImagePtr pictureFromText(const std::string& text) {
  int width = 0;
  int height = 0;
  Color color = Color::black();
  const int read =
      std::sscanf(text.c_str(), "%dx%d %lf %lf %lf", &width, &height, &color.red, &color.green, &color.blue);
  // sscanf returns how many fields it read: 2 for a size alone, 5 with a colour. An incomplete
  // colour such as "10x10 1" reads 3 and gives no picture.
  if ((read != 2 && read != 5) || width <= 0 || height <= 0) return nullptr;
  return std::make_shared<Image>("",
                                 std::make_shared<TestImageData>(Size{double(width), double(height)}, color));
}

ImagePtr TestImages::imageWithData(const std::string& bytes, Size) {
  // Recorded before decoding, so that text which gives no picture is listed too.
  decoded.push_back(bytes);
  return pictureFromText(bytes);
}

TestPaths::TestPaths() {
  std::string pattern = (std::filesystem::temp_directory_path() / "stillgate-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs the string's own writable
  // buffer.
  home_ = ::mkdtemp(pattern.data());
  folder_ = home_ + "/.config/stillgate";
  systemFolders = {home_ + "/etc/xdg/stillgate", home_ + "/usr/etc/xdg/stillgate"};
  std::filesystem::create_directories(folder_);
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
}

TestPaths::~TestPaths() {
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

int TestLog::count(const std::string& line) const {
  return int(std::count(lines.begin(), lines.end(), line));
}

void TestPlatform::press(std::uint16_t keyCode, const std::u16string& characters, std::uint64_t flags) {
  Event event;
  event.type = Event::keyDown;
  event.keyCode = keyCode;
  event.characters = characters;
  event.modifierFlags = flags;
  for (const auto& o : eventsService.observers) o(event);
  // The newest key window: a test may have started over.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if ((*it)->isKeyWindow() && (*it)->isVisible()) {
      (*it)->keyDown(event);
      // Leaves at once, since handling the key may have changed `windows` and made the iterator
      // invalid.
      return;
    }
}

void TestPlatform::forgetController() {
  // Assigned in place, so the reference to the loop that presentationService holds stays valid.
  loop = VirtualRunLoop{};
  screensService.observers.clear();
  notificationsService = TestNotifications{};
  eventsService.observers.clear();
  music.observers.clear();
  scriptingService.handler = nullptr;
  presentationService.refusalObservers.clear();
  presentationService.lockDownObservers.clear();
  presentationService.forgetHold();
  // Set directly and not through report(), so the reset itself tells nobody.
  presentationService.reported = {};
  scriptsService = TestScripts{};
  statusBarService = TestStatusBar{};
  hotKeysService = TestHotKeys{};
  accountPasswordService = TestAccountPassword{};
  // Windows are hidden before they are dropped, because a pointer held elsewhere can keep one
  // alive.
  for (const auto& w : windows) w->orderOut();
  windows.clear();
}

std::vector<WindowPtr> TestPlatform::visibleWindows() const {
  std::vector<WindowPtr> result;
  for (const auto& w : windows)
    if (w->isVisible()) result.push_back(w);
  return result;
}

}  // namespace sg::test
