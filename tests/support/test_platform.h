// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/translatable.h"
#include "support/virtual_run_loop.h"

namespace sg::test {

class TestScreens : public Screens {
 public:
  std::vector<Rect> frames{makeRect(0, 0, 1440, 900)};
  std::optional<Size> modeSize;
  std::vector<std::function<void()>> observers;

  std::vector<Rect> screens() const override { return frames; }
  Size displayModeSize() const override {
    return modeSize.value_or(frames.empty() ? Size{} : frames.front().size);
  }
  void observeChanges(std::function<void()> observer) override { observers.push_back(std::move(observer)); }
  void change(std::vector<Rect> newFrames) {
    frames = std::move(newFrames);
    for (const auto& o : observers) o();
  }
};

// A player as the test sets it up.
class TestMusicPlayer : public MusicPlayer {
 public:
  bool running = false;
  std::optional<Track> track;
  PlayerState state = PlayerState::stopped;
  double position = 0;
  bool isRunning() const override { return running; }
  std::optional<Track> currentTrack() const override { return running ? track : std::nullopt; }
  PlayerState playerState() const override { return running ? state : PlayerState::stopped; }
  double playerPosition() const override { return position; }

  // What the player was told, by name: "playPause", "next", "previous".
  std::vector<std::string> told;
  std::vector<std::function<void()>> observers;
  void observeChanges(std::function<void()> observer) override { observers.push_back(std::move(observer)); }
  void playPause() override { told.emplace_back("playPause"); }
  void next() override { told.emplace_back("next"); }
  void previous() override { told.emplace_back("previous"); }
  // Tells the observers, as the backend does after a player's signal.
  void change() {
    for (const auto& o : observers) o();
  }
};

// Seven points a byte, whatever the font.
class TestTextMeasurement : public TextMeasurement {
 public:
  double widthOf(const std::string& text, const Font&) const override { return 7.0 * double(text.size()); }
};

class TestPowerSources : public PowerSources {
 public:
  std::vector<std::optional<PowerSourceDescription>> list{PowerSourceDescription{4321, 5000}};
  bool adapter = false;
  std::vector<std::optional<PowerSourceDescription>> sources() const override { return list; }
  bool externalPowerAdapter() const override { return adapter; }
};

// A refused hold is reported as the backend does, keyboard and pointer
// both, once the run loop comes round: the guard's answer is a message.
// report() stands for the backend's later tries. The lock-down (every
// screen covered and the input held) is told on the run loop's next pass
// after the first hold of a lock, or once report() tells nothing refused;
// `uncovered` keeps it back until cover(), as a screen left bare would.
class TestPresentation : public Presentation {
 public:
  explicit TestPresentation(RunLoop& loop) : loop_(loop) {}
  bool refuse = false;
  bool uncovered = false;
  std::vector<bool> calls;
  std::vector<std::function<void(InputRefusal)>> refusalObservers;
  std::vector<std::function<void()>> lockDownObservers;
  InputRefusal reported;
  bool holdInput(bool hold) override {
    calls.push_back(hold);
    if (hold && refuse) loop_.performAfterDelay(0, [this] { report({true, true}); });
    if (hold && !holding_) {
      holding_ = true;
      covered_ = !uncovered;
      toldLockDown_ = false;
      loop_.performAfterDelay(0, [this] { tellLockDown(); });
    }
    if (!hold) {
      holding_ = false;
      report({});
    }
    return !(refuse && hold);
  }
  void observeRefusal(std::function<void(InputRefusal)> observer) override {
    refusalObservers.push_back(std::move(observer));
  }
  // Whether a guard keeps the screen, and what keepCovered was told.
  bool guardKeeps = true;
  std::function<void()> freed;
  bool keepCovered(std::function<void()> f) override {
    if (!guardKeeps) return false;
    freed = std::move(f);
    return true;
  }
  void observeLockDown(std::function<void()> observer) override {
    lockDownObservers.push_back(std::move(observer));
  }
  void report(InputRefusal refusal) {
    if (refusal == reported) return;
    reported = refusal;
    for (const auto& o : refusalObservers) o(refusal);
    tellLockDown();
  }
  void cover() {
    covered_ = true;
    tellLockDown();
  }
  // A new controller starts with no hold.
  void forgetHold() { holding_ = false; }

 private:
  void tellLockDown() {
    if (!holding_ || !covered_ || reported.any() || toldLockDown_) return;
    toldLockDown_ = true;
    for (const auto& o : lockDownObservers) o();
  }

  RunLoop& loop_;
  bool holding_ = false;
  bool covered_ = false;
  bool toldLockDown_ = false;
};

// A backlight by default; DPMS and gamma when a test offers them.
class TestBrightness : public Brightness {
 public:
  std::set<DisplayControl> offered{DisplayControl::backlight};
  // The backlight's level and every level written to it.
  float value = 0.75f;
  std::vector<float> writes;
  float dpms = 1;
  float gamma = 1;
  // Every write of every way, in order.
  std::vector<std::pair<DisplayControl, float>> requests;

  bool offers(DisplayControl control) const override { return offered.count(control) != 0; }
  float brightness(DisplayControl control) const override {
    if (!offers(control)) return 0;
    return control == DisplayControl::backlight ? value : control == DisplayControl::dpms ? dpms : gamma;
  }
  void setBrightness(DisplayControl control, float v) override {
    if (!offers(control)) return;
    requests.emplace_back(control, v);
    if (control == DisplayControl::backlight) {
      value = v;
      writes.push_back(v);
    } else {
      (control == DisplayControl::dpms ? dpms : gamma) = v;
    }
  }
};

class TestSyntheticInput : public SyntheticInput {
 public:
  std::vector<Point> clicks;
  void click(Point at) override { clicks.push_back(at); }
};

class TestNotifications : public SystemNotifications {
 public:
  std::vector<std::function<void()>> screenIsLocked;
  std::vector<std::function<void()>> lockRequested;
  std::vector<std::function<void()>> willSleep;
  std::vector<std::function<void()>> didWake;
  void observeScreenIsLocked(std::function<void()> observer) override {
    screenIsLocked.push_back(std::move(observer));
  }
  void observeLockRequested(std::function<void()> observer) override {
    lockRequested.push_back(std::move(observer));
  }
  void observeWillSleep(std::function<void()> observer) override { willSleep.push_back(std::move(observer)); }
  void observeDidWake(std::function<void()> observer) override { didWake.push_back(std::move(observer)); }
  static void post(const std::vector<std::function<void()>>& observers) {
    for (const auto& o : observers) o();
  }
  void postScreenIsLocked() { post(screenIsLocked); }
};

// Scripts do not run; a test decides when and how each one ends.
class TestScripts : public Scripts {
 public:
  struct Run {
    std::string name;
    std::function<void(const ScriptResult&)> done;
  };
  std::vector<Run> runs;
  void run(const std::string& name, std::function<void(const ScriptResult&)> done) override {
    runs.push_back({name, std::move(done)});
  }
  std::vector<std::string> names() const;
  // Ends the oldest unfinished run with the result.
  void finish(const ScriptResult& result = {});

 private:
  std::size_t finished_ = 0;
};

class TestScripting : public Scripting {
 public:
  ScriptingHandler* handler = nullptr;
  std::vector<bool> lockedChanges;
  void publish(ScriptingHandler& h) override { handler = &h; }
  void lockedChanged(bool locked) override { lockedChanges.push_back(locked); }
};

class TestImageData : public ImageData {
 public:
  explicit TestImageData(Size size, Color color = Color::black()) : size_(size), color_(color) {}
  Size naturalSize() const override { return size_; }
  int pixelsWide() const override { return int(size_.width); }
  int pixelsHigh() const override { return int(size_.height); }
  std::optional<Color> colorAt(int x, int y) const override {
    if (x < 0 || y < 0 || x >= pixelsWide() || y >= pixelsHigh()) return std::nullopt;
    return color_;
  }

 private:
  Size size_;
  Color color_;
};

// A picture made from a text: "WxH", or "WxH R G B" for one colour (each
// 0 to 1; black without); none for any other text.
ImagePtr pictureFromText(const std::string& text);

// Every resource name gives an image, unless listed as missing; decoded
// pictures are made by pictureFromText, so that tests can make any size.
class TestImages : public Images {
 public:
  std::vector<std::string> missing;
  // Every picture decoded, as its text.
  std::vector<std::string> decoded;
  ImagePtr imageNamed(const std::string& name) override;
  ImagePtr imageWithData(const std::string& bytes, Size bound) override;
};

// Files by URL; each screen's desktop picture by the screen's frame, as the
// text of a URL among the files.
class TestWorkspace : public Workspace {
 public:
  std::map<std::string, std::string> files;
  std::vector<std::pair<Rect, std::string>> desktopURLs;
  std::vector<std::string> opened;
  // Every desktop picture read, as its URL.
  std::vector<std::string> desktopReads;
  void openURL(const std::string& url) override { opened.push_back(url); }
  std::optional<std::string> contentsOfURL(const std::string& url) const override {
    const auto it = files.find(url);
    return it == files.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::string desktopImageURLForScreen(Rect screen) const override {
    for (const auto& [frame, url] : desktopURLs)
      if (frame == screen) return url;
    return {};
  }
  ImagePtr desktopImage(const std::string& url, Size) override {
    desktopReads.push_back(url);
    const auto bytes = contentsOfURL(url);
    return bytes ? pictureFromText(*bytes) : nullptr;
  }
};

// A fresh temporary folder per platform, removed with it.
class TestPaths : public Paths {
 public:
  TestPaths();
  ~TestPaths() override;
  std::string libraryFolder() const override { return folder_; }
  std::vector<std::string> systemLibraryFolders() const override { return systemFolders; }
  const std::string& home() const { return home_; }
  // Inside the home and missing until a test makes them.
  std::vector<std::string> systemFolders;

 private:
  std::string home_;
  std::string folder_;
};

class TestLocale : public Locale {
 public:
  std::string time = "9:41 PM";
  HourMinute clock{12, 0};
  std::string shortTime() const override { return time; }
  std::string localizedInteger(int value) const override { return std::to_string(value); }
  HourMinute currentHourMinute() const override { return clock; }
  // Dates are read in UTC here.
  PlistDate currentDate() const override;
  HourMinute hourMinuteOf(PlistDate date) const override;
  // English is the only language here.
  std::string translated(const std::string& english) const override { return english; }
  // A language with plural forms as English has them: a text's form for
  // one, and for any other count.
  std::map<std::string, std::pair<std::string, std::string>> plurals;
  std::string translated(const std::string& english, int count) const override {
    const auto found = plurals.find(english);
    if (found == plurals.end()) return numbered(english, count);
    return numbered(count == 1 ? found->second.first : found->second.second, count);
  }
};

// Alerts and sheets are recorded; a test answers a sheet with answer().
class TestDialogs : public Dialogs {
 public:
  std::vector<std::string> alerts;
  struct Sheet {
    Window* window;
    std::string message;
    std::vector<std::string> buttons;
    std::function<void(int)> done;
  };
  std::vector<Sheet> sheets;
  void alert(const std::string& message) override { alerts.push_back(message); }
  void sheet(Window& window, const std::string& message, const std::vector<std::string>& buttons,
             std::function<void(int)> done) override {
    sheets.push_back({&window, message, buttons, std::move(done)});
  }
  void answer(int returnCode) {
    auto done = sheets.back().done;
    sheets.pop_back();
    done(returnCode);
  }
  struct Panel {
    Window* window;
    std::string message;
    std::function<void(int, const std::string&)> done;
  };
  std::vector<Panel> panels;
  void openPanel(Window& window, const std::string& message,
                 std::function<void(int, const std::string&)> done) override {
    panels.push_back({&window, message, std::move(done)});
  }
  // Answers the open panel: OK with a URL, or a cancel with none.
  void choose(const std::optional<std::string>& url) {
    auto done = panels.back().done;
    panels.pop_back();
    done(url ? 1 : 0, url.value_or(""));
  }
};

// The list as plain entries; a test can break it or add entries of its own.
class TestLoginItems : public LoginItems {
 public:
  std::string path = "/usr/bin/stillgate";
  std::vector<Item> items;
  bool readable = true;
  int made = 0;
  std::string applicationPath() const override { return path; }
  void insert(const std::string& itemPath) override {
    if (readable) items.push_back({"item" + std::to_string(++made), itemPath});
  }
  std::optional<std::vector<Item>> snapshot() const override {
    if (!readable) return std::nullopt;
    return items;
  }
  void remove(const Item& item) override {
    std::erase_if(items, [&item](const Item& each) { return each.id == item.id; });
  }
};

class TestEvents : public Events {
 public:
  std::vector<std::function<void(const Event&)>> observers;
  void observeEvents(std::function<void(const Event&)> observer) override {
    observers.push_back(std::move(observer));
  }
};

class TestStatusBar : public StatusBar {
 public:
  StatusItemHandler* handler = nullptr;
  ImagePtr image;
  std::string toolTip;
  MenuPtr openMenu;
  void show(StatusItemHandler& h, ImagePtr i, const std::string& tip) override {
    handler = &h;
    image = std::move(i);
    toolTip = tip;
  }
  void setImage(ImagePtr i) override { image = std::move(i); }
  void popUpMenu(const MenuPtr& menu) override {
    openMenu = menu;
    handler->menuWillOpen();
  }
  // The user picks an item, or dismisses the menu with none.
  void choose(MenuItem* item) {
    openMenu.reset();
    handler->menuDidClose();
    if (item) item->perform();
  }
};

class TestHotKeys : public HotKeys {
 public:
  struct Registration {
    std::uint16_t keyCode;
    std::string character;
    std::uint32_t modifiers;
    bool operator==(const Registration&) const = default;
  };
  std::optional<Registration> current;
  std::vector<Registration> history;
  std::function<void()> pressed;
  bool refuse = false;
  std::string advice;
  std::string bindingAdvice() const override { return advice; }
  bool registerHotKey(std::uint16_t keyCode, const std::string& character, std::uint32_t modifiers,
                      std::function<void()> handler) override {
    history.push_back({keyCode, character, modifiers});
    if (refuse) return false;
    current = history.back();
    pressed = std::move(handler);
    return true;
  }
  void unregisterHotKey() override {
    current.reset();
    pressed = nullptr;
  }
  void press() {
    if (pressed) pressed();
  }
};

// The account's password as a test answers it: each check waits until the
// test answers it, as a slow PAM stack would.
class TestAccountPassword : public AccountPassword {
 public:
  // Every text given, in order.
  std::vector<std::string> checked;
  std::function<void(const AccountPasswordAnswer&)> pending;
  int cancels = 0;
  void check(const std::string& text, std::function<void(const AccountPasswordAnswer&)> done) override {
    checked.push_back(text);
    pending = std::move(done);
  }
  void cancel() override {
    ++cancels;
    pending = nullptr;
  }
  bool checking() const { return bool(pending); }
  void answer(AccountPasswordAnswer::Verdict verdict, const std::string& error = {}) {
    auto done = std::move(pending);
    pending = nullptr;
    done({verdict, error});
  }
};

class TestLog : public Log {
 public:
  std::vector<std::string> lines;
  void log(const std::string& line) override { lines.push_back(line); }
  int count(const std::string& line) const;
};

// The in-memory platform: every service a plain object a test can read
// and script.
class TestPlatform : public Platform {
 public:
  VirtualRunLoop loop;
  TestScreens screensService;
  TestPowerSources power;
  TestMusicPlayer music;
  TestTextMeasurement textMeasurementService;
  TestPresentation presentationService{loop};
  TestBrightness brightnessService;
  TestSyntheticInput input;
  TestNotifications notificationsService;
  TestScripts scriptsService;
  TestScripting scriptingService;
  TestImages imagesService;
  TestWorkspace workspaceService;
  TestPaths pathsService;
  TestLocale localeService;
  TestLog logService;
  TestDialogs dialogsService;
  TestLoginItems loginItemsService;
  TestEvents eventsService;
  TestStatusBar statusBarService;
  TestHotKeys hotKeysService;
  TestAccountPassword accountPasswordService;
  bool terminated = false;
  std::vector<WindowPtr> windows;

  RunLoop& runLoop() override { return loop; }
  WindowPtr createWindow(Rect frame, WindowStyle style) override {
    windows.push_back(std::make_shared<Window>(frame, style));
    return windows.back();
  }
  Screens& screens() override { return screensService; }
  PowerSources& powerSources() override { return power; }
  MusicPlayer& musicPlayer() override { return music; }
  TextMeasurement& textMeasurement() override { return textMeasurementService; }
  Presentation& presentation() override { return presentationService; }
  Brightness& brightness() override { return brightnessService; }
  SyntheticInput& syntheticInput() override { return input; }
  SystemNotifications& notifications() override { return notificationsService; }
  Scripts& scripts() override { return scriptsService; }
  Scripting& scripting() override { return scriptingService; }
  Images& images() override { return imagesService; }
  Workspace& workspace() override { return workspaceService; }
  Paths& paths() override { return pathsService; }
  Locale& locale() override { return localeService; }
  Log& log() override { return logService; }
  LoginItems& loginItems() override { return loginItemsService; }
  Dialogs& dialogs() override { return dialogsService; }
  Events& events() override { return eventsService; }
  StatusBar& statusBar() override { return statusBarService; }
  HotKeys& hotKeys() override { return hotKeysService; }
  AccountPassword& accountPassword() override { return accountPasswordService; }
  void terminate() override { terminated = true; }

  // A key press as the backend delivers it: first to every observer of
  // events, then to the key window.
  void press(std::uint16_t keyCode, const std::u16string& characters, std::uint64_t flags = 0);

  // Drops what a controller left behind, so that a test can start another.
  void forgetController();

  // Windows on screen now.
  std::vector<WindowPtr> visibleWindows() const;
};

}  // namespace sg::test
