#include "app/startup.h"

#include "app/app_delegate.h"
#include "app/settings_keys.h"
#include "input/password_store.h"

namespace sg {

namespace {

constexpr const char* kLockImages[] = {"LOCK-2", "LOCK-BLUE", "LOCK-BLACK", "lockminimalwhite",
                                       "lockminimal"};
constexpr int kCustomLockImage = 5;

// The first-run shortcut, Super+Alt+L.
PlistDictionary firstRunShortcut() {
  return {
      {keys::useShortcut, true},       {keys::shortcutModifier1, 0}, {keys::shortcutModifier2, 256},
      {keys::shortcutModifier3, 2048}, {keys::shortcutKey, 37},      {keys::shortcutString, "L"},
  };
}

// A fresh file always carries the shortcut too: without its modifiers the
// shortcut would be a bare letter.
PlistDictionary firstRunContent() {
  PlistDictionary content{
      {keys::showMusic, true},        {keys::showTime, true},     {keys::showBattery, true},
      {keys::showDoNotDisturb, true}, {keys::showShutDown, true}, {keys::timeout, true},
      {keys::timeoutTime, 5},
  };
  content.merge(firstRunShortcut());
  return content;
}

}  // namespace

void Startup::applicationDidFinishLaunching() {
  auto& d = delegate_;
  ensureSettingsFile();
  observeScreenLock();
  filterEvents();
  buildLockWindowBase();
  detectBattery();
  d.buildDelayedLockMenu();
  d.elements().createStatusViews();
  d.elements().doNotDisturb->setAction([&d] { d.toggleDoNotDisturb(); });

  const PlistDictionary file = d.store().load().value_or(PlistDictionary{});
  d.settings().load(file);

  // Also gives the background its shadow.
  d.setShadows();
  auto& e = d.elements();

  e.lockImage->setImageScaling(ImageScaling::axesIndependently);
  e.lockImage->setImage(d.imageNamed(kLockImages[0]));
  e.lockImage->setShadow(Shadow{Color::black(0.6), 20, {0, -10}});
  e.lockImage->setAnchorPoint({0.5, 0.5});
  e.window->contentView()->addSubview(e.lockImage);

  if (!d.settings().shortcutString) {
    d.settings().shortcutString = "L";
    d.settings().shortcutKey = 37;
  }
  armScheduledLock(file);
  chooseLockImage(file);
  d.settings().desktopImageType =
      file.count(keys::desktopImageType) ? file.at(keys::desktopImageType).intValue() : 0;
  applyTextColors();
  e.batteryIndicator->setImageScaling(ImageScaling::proportionallyUpOrDown);
  readUnlockSequence();
  observeSleepAndWake();
  d.platform().screens().observeChanges([&d] { d.applicationDidChangeScreenParameters(); });
  d.state().lockActive = false;
  d.installHotKey();
  d.updateDoNotDisturbImage();
}

void Startup::ensureSettingsFile() {
  auto& store = delegate_.store();
  // An unreadable file is kept aside rather than leaving every option off
  // and every change unsaved.
  if (store.exists() && !store.load() && !store.setAsideUnreadable()) return;
  if (!store.exists()) store.writeWhole(firstRunContent());
}

void Startup::observeScreenLock() {
  auto& d = delegate_;
  d.platform().notifications().observeScreenIsLocked([&d] { d.screenLocked(); });
}

void Startup::filterEvents() {
  auto& d = delegate_;
  d.platform().events().observeEvents([&d](const Event& event) { d.sendEvent(event); });
}

void Startup::observeSleepAndWake() {
  auto& d = delegate_;
  auto& notifications = d.platform().notifications();
  notifications.observeWillSleep([&d] { d.sleep(); });
  notifications.observeDidWake([&d] { d.wakeClick(); });
  // The login manager asks every session to lock, for one.
  notifications.observeLockRequested([&d] { d.lock(); });
}

void Startup::buildLockWindowBase() {
  auto& e = delegate_.elements();
  const auto& content = e.window->contentView();
  e.background->setFrame({});
  content->addSubview(e.background);
  content->addSubview(e.time);
  content->addSubview(e.enterPassword);
}

void Startup::detectBattery() {
  auto& d = delegate_;
  const auto sources = d.platform().powerSources().sources();
  if (!sources.empty() && sources.front()) return;
  d.setNoBattery();
  d.settings().showBattery = false;
  d.store().writeKey(keys::showBattery, false);
}

void Startup::armScheduledLock(const PlistDictionary& file) {
  auto& d = delegate_;
  if (!d.settings().useTimer) return;
  const auto read = [&file](const char* key) {
    const auto it = file.find(key);
    return it == file.end() ? std::int64_t{0} : it->second.longValue();
  };
  const HourMinute now = d.platform().locale().currentHourMinute();
  double delay =
      double(read(keys::hour) * 3600 + read(keys::minute) * 60) - (now.hour * 3600 + now.minute * 60);
  if (delay <= 0) delay += 86400;
  d.timers().onTimeLockout = d.platform().runLoop().schedule(delay, false, [&d] { d.lock(); });
}

void Startup::chooseLockImage(const PlistDictionary& file) {
  auto& d = delegate_;
  const int type = d.settings().lockImageType;
  ImagePtr image;
  if (type >= 1 && type < int(std::size(kLockImages))) {
    image = d.imageNamed(kLockImages[type]);
  } else if (type == kCustomLockImage) {
    const auto it = file.find(keys::lockImageURL);
    if (it != file.end())
      if (const auto bytes = d.platform().workspace().contentsOfURL(it->second.stringValue()))
        image = d.platform().images().imageWithData(*bytes);
  }
  if (image) d.elements().lockImage->setImage(image);
}

void Startup::applyTextColors() {
  auto& d = delegate_;
  auto& e = d.elements();
  const bool black = d.settings().textColor != 0;
  const Color text = black ? Color::black() : Color::white();
  for (const auto& label : {e.time, e.musicText, e.capslockText, e.realPercentText})
    label->setTextColor(text);
  if (black) {
    e.enterPassword->setTextColor(Color::white());
    e.enterPassword->setBackgroundColor(Color::black());
  }
}

void Startup::readUnlockSequence() {
  auto& d = delegate_;
  if (auto keys = PasswordStore(d.platform().paths(), d.platform().log()).load()) {
    d.sequence() = UnlockSequence(std::move(*keys));
    return;
  }
  const PlistDictionary shortcut = firstRunShortcut();
  auto& s = d.settings();
  s.useShortcut = true;
  s.shortcutModifier1 = shortcut.at(keys::shortcutModifier1);
  s.shortcutModifier2 = shortcut.at(keys::shortcutModifier2);
  s.shortcutModifier3 = shortcut.at(keys::shortcutModifier3);
  s.shortcutKey = shortcut.at(keys::shortcutKey).intValue();
  s.shortcutString = shortcut.at(keys::shortcutString).stringValue();
  // One load, six keys, one write.
  if (auto content = d.store().load()) {
    for (const auto& [key, value] : shortcut) (*content)[key] = value;
    d.store().writeWhole(*content);
  }
  d.outlets().setPassword->makeKeyAndOrderFront();
}

}  // namespace sg
