// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include "appearance/text_coloring.h"
#include "input/delayed_lock.h"
#include "input/password_store.h"
#include "lock/lock_controller.h"
#include "preferences/hot_key.h"
#include "preferences/scheduled_lock.h"
#include "shared/settings_keys.h"
#include "status/do_not_disturb.h"

namespace sg {

namespace {

constexpr const char* kLockImages[] = {"LOCK-2", "LOCK-BLUE", "LOCK-BLACK", "lockminimalwhite",
                                       "lockminimal"};
constexpr int kCustomLockImage = 5;

// The first-run shortcut, Super+Alt+L.
PlistDictionary firstRunShortcut() {
  return {
      {keys::useShortcut, true},
      {keys::shortcutModifier1, 0},
      {keys::shortcutModifier2, int(shortcutMask::command)},
      {keys::shortcutModifier3, int(shortcutMask::option)},
      {keys::shortcutKey, int(keycode::l)},
      {keys::shortcutString, "L"},
  };
}

// A fresh file always carries the shortcut too: without its modifiers the
// shortcut would be a bare letter. An administrator's options go over ours,
// so that their file need name only what it changes.
PlistDictionary firstRunContent(const std::optional<PlistDictionary>& system) {
  PlistDictionary content = system.value_or(PlistDictionary{});
  content.merge(PlistDictionary{
      {keys::showMusic, true},
      {keys::showTime, true},
      {keys::showBattery, true},
      {keys::showDoNotDisturb, true},
      {keys::showShutDown, true},
      {keys::timeout, true},
      {keys::timeoutTime, kDefaultTimeoutMinutes},
  });
  content.merge(firstRunShortcut());
  return content;
}

}  // namespace

void Startup::applicationDidFinishLaunching() {
  ensureSettingsFile();
  buildLockWindowBase();
  detectBattery();
  parts_.delayedLock.buildSubmenu(*outlets_.lockoutItem);
  auto& e = outlets_.lockScreen;
  e.createStatusViews();
  DoNotDisturb& doNotDisturb = parts_.doNotDisturb;
  e.doNotDisturb->setAction([&doNotDisturb] { doNotDisturb.toggleDoNotDisturb(); });

  const PlistDictionary file = store_.load().value_or(PlistDictionary{});
  settings_.load(file);

  // Also gives the background its shadow.
  parts_.textColoring.setShadows();

  e.lockImage->setImageScaling(ImageScaling::axesIndependently);
  e.lockImage->setImage(platform_.images().imageNamed(kLockImages[0]));
  e.lockImage->setShadow(Shadow{Color::black(0.6), 20, {0, -10}});
  e.lockImage->setAnchorPoint({0.5, 0.5});
  e.window->contentView()->addSubview(e.lockImage);

  if (!settings_.shortcutString) {
    settings_.shortcutString = "L";
    settings_.shortcutKey = keycode::l;
  }
  parts_.scheduledLock.armStored(file);
  chooseLockImage(file);
  settings_.desktopImageType =
      file.count(keys::desktopImageType) ? file.at(keys::desktopImageType).intValue() : 0;
  parts_.textColoring.applyTextColor(settings_.textColor);
  e.batteryIndicator->setImageScaling(ImageScaling::proportionallyUpOrDown);
  readUnlockSequence();
  parts_.hotKey.install();
  parts_.doNotDisturb.updateDoNotDisturbImage();
}

void Startup::ensureSettingsFile() {
  // An unreadable file is kept aside rather than leaving every option off
  // and every change unsaved.
  if (store_.exists() && !store_.load() && !store_.setAsideUnreadable()) return;
  if (!store_.exists()) store_.writeWhole(firstRunContent(store_.loadSystemDefaults()));
}

void Startup::buildLockWindowBase() {
  auto& e = outlets_.lockScreen;
  const auto& content = e.window->contentView();
  e.background->setFrame({});
  content->addSubview(e.background);
  content->addSubview(e.time);
  content->addSubview(e.enterPassword);
  // Above the background, which fills the window and would take their clicks.
  content->addSubview(e.shutDown);
  content->addSubview(e.cancel);
}

void Startup::detectBattery() {
  const auto sources = platform_.powerSources().sources();
  if (!sources.empty() && sources.front()) return;
  settings_.noBattery = true;
  settings_.showBattery = false;
  store_.writeKey(keys::showBattery, false);
}

void Startup::chooseLockImage(const PlistDictionary& file) {
  const int type = settings_.lockImageType;
  ImagePtr image;
  if (type >= 1 && type < int(std::size(kLockImages))) {
    image = platform_.images().imageNamed(kLockImages[type]);
  } else if (type == kCustomLockImage) {
    const auto it = file.find(keys::lockImageURL);
    if (it != file.end())
      if (const auto bytes = platform_.workspace().contentsOfURL(it->second.stringValue()))
        image = platform_.images().imageWithData(*bytes, outlets_.lockScreen.lockImage->frame().size);
  }
  if (image) outlets_.lockScreen.lockImage->setImage(image);
}

void Startup::readUnlockSequence() {
  const PasswordStore store(platform_.paths(), platform_.log());
  if (auto keys = store.load()) {
    sequence_ = UnlockSequence(std::move(*keys));
    return;
  }
  if (store.exists()) {
    // Not a first run: the user must choose a password again before any
    // lock, and keeps the shortcut as stored.
    sequence_ = UnlockSequence::unreadable();
    outlets_.setPassword->makeKeyAndOrderFront();
    return;
  }
  // A first run: no lock until the setup window has a password.
  sequence_ = UnlockSequence();
  const PlistDictionary shortcut = firstRunShortcut();
  auto& s = settings_;
  s.useShortcut = true;
  s.shortcutModifier1 = shortcut.at(keys::shortcutModifier1);
  s.shortcutModifier2 = shortcut.at(keys::shortcutModifier2);
  s.shortcutModifier3 = shortcut.at(keys::shortcutModifier3);
  s.shortcutKey = shortcut.at(keys::shortcutKey).intValue();
  s.shortcutString = shortcut.at(keys::shortcutString).stringValue();
  // One load, six keys, one write.
  if (auto content = store_.load()) {
    for (const auto& [key, value] : shortcut) (*content)[key] = value;
    store_.writeWhole(*content);
  }
  outlets_.setPassword->makeKeyAndOrderFront();
}

}  // namespace sg
