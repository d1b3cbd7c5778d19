// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preferences_interface.h"

#include <string>
#include <utility>
#include <vector>

namespace sg {

namespace {

constexpr double kWidth = 540;
constexpr double kMargin = 20;
constexpr double kRow = 24;
constexpr double kGap = 10;
// What the toolbar takes above the content.
constexpr double kToolbarHeight = 78;

// Lays rows out from the top of a view down; frames are y up.
class Rows {
 public:
  explicit Rows(double height) : view_(std::make_shared<View>()), y_(height - kMargin) {
    view_->setFrame(makeRect(0, 0, kWidth, height));
  }

  // The bottom of the next row of this height, which the row then takes.
  double next(double height = kRow) {
    y_ -= height;
    const double bottom = y_;
    y_ -= kGap;
    return bottom;
  }
  void skip(double height) { y_ -= height; }

  template <class V>
  std::shared_ptr<V> add(std::shared_ptr<V> view, double x, double y, double w, double h = kRow) {
    view->setFrame(makeRect(x, y, w, h));
    view_->addSubview(view);
    return view;
  }

  const ViewPtr& view() const { return view_; }

 private:
  ViewPtr view_;
  double y_;
};

std::shared_ptr<TextField> label(const std::string& text, double size = 13) {
  auto field = std::make_shared<TextField>();
  field->setFont({"Lucida Grande", size});
  field->setStringValue(text);
  return field;
}

std::shared_ptr<CheckBox> checkBox(const std::string& title) {
  auto box = std::make_shared<CheckBox>();
  box->setTitle(title);
  return box;
}

template <class Field>
std::shared_ptr<Field> field(bool secure = false) {
  auto made = std::make_shared<Field>();
  made->setEditable(true);
  made->setBezeled(true);
  made->setSecure(secure);
  made->setFont({"Lucida Grande", 13});
  made->setTextColor(Color::black());
  made->setBackgroundColor(Color::white());
  return made;
}

std::shared_ptr<PopUpButton> popUp(const std::string& name,
                                   const std::vector<std::pair<std::string, int>>& entries) {
  auto button = std::make_shared<PopUpButton>();
  button->setAccessibleName(name);
  for (const auto& [title, tag] : entries) {
    auto item = std::make_shared<MenuItem>(title);
    item->setTag(tag);
    button->addItem(item);
  }
  button->selectItemAtIndex(0);
  return button;
}

void buildGeneral(PreferencesOutlets& o) {
  Rows rows(236);
  o.openOnLoginCheck = rows.add(checkBox("Open Stillgate at login"), kMargin, rows.next(), 400);
  o.lockOnWake =
      rows.add(checkBox("Lock the screen when the computer goes to sleep"), kMargin, rows.next(), 480);
  const double timer = rows.next(26);
  o.useTimerCheck = rows.add(checkBox("Lock the screen every day at"), kMargin, timer, 230);
  o.timeoutTime = rows.add(std::make_shared<DatePicker>(), 260, timer, 100, 26);
  o.timeoutTime->setAccessibleName("Time of the daily lock");
  const double timeout = rows.next(26);
  o.timeoutCheck = rows.add(checkBox("Turn the display off after"), kMargin, timeout, 230);
  o.timeoutTextBox = rows.add(field<NumberTextField>(), 260, timeout, 60, 26);
  o.timeoutTextBox->setAccessibleName("Minutes before the display turns off");
  rows.add(label("minutes"), 330, timeout, 120);
  const double dim = rows.next(26);
  o.dimCheck = rows.add(checkBox("Dim the display while locked, to"), kMargin, dim, 230);
  o.brightnessText = rows.add(field<NumberTextField>(), 260, dim, 60, 26);
  o.brightnessText->setAccessibleName("Brightness while locked");
  rows.add(label("(0 to 1)"), 330, dim, 120);
  rows.add(label("Press Return in a number field to take its value.", 11), kMargin, rows.next(18), 480, 18);
  o.generalView = rows.view();
}

void buildAppearance(PreferencesOutlets& o) {
  Rows rows(330);
  const double colour = rows.next();
  rows.add(label("Text colour"), kMargin, colour, 150);
  o.textColorGroup = std::make_shared<RadioGroup>();
  o.textColorGroup->addCell("White");
  o.textColorGroup->addCell("Black");
  o.textColorGroup->setAccessibleName("Text colour");
  rows.add(o.textColorGroup, 180, colour, 240);

  const double lock = rows.next(26);
  rows.add(label("Lock image"), kMargin, lock, 150);
  o.lockSelector = rows.add(popUp("Lock image", {{"Red", 0},
                                                 {"Blue", 1},
                                                 {"Black", 2},
                                                 {"White Minimal", 3},
                                                 {"Black Minimal", 4},
                                                 {"Custom Image…", 5}}),
                            180, lock, 200, 26);
  const double background = rows.next(26);
  rows.add(label("Background"), kMargin, background, 150);
  o.backgroundSelector = rows.add(
      popUp("Background", {{"Desktop Picture", 0}, {"Linen", 1}, {"Custom Picture…", 2}, {"Clear", 3}}), 180,
      background, 200, 26);
  o.flatCheck = rows.add(checkBox("Flat look, without shadows"), kMargin, rows.next(), 400);

  rows.skip(6);
  rows.add(label("Show on the lock screen"), kMargin, rows.next(), 400);
  const double first = rows.next();
  const double second = rows.next();
  const double third = rows.next();
  o.timeCheck = rows.add(checkBox("The time"), 40, first, 220);
  o.musicCheck = rows.add(checkBox("The playing track"), 280, first, 220);
  o.batteryCheck = rows.add(checkBox("The battery"), 40, second, 220);
  o.shutDownCheck = rows.add(checkBox("Unread mail"), 280, second, 220);
  o.capslockCheck = rows.add(checkBox("The Caps Lock notice"), 40, third, 220);
  o.donotdisturbCheck = rows.add(checkBox("The do-not-disturb button"), 280, third, 240);
  o.appearanceView = rows.view();
}

void transitionRow(Rows& rows, const std::string& title, const std::string& group,
                   std::array<std::shared_ptr<ToggleButton>, 5>& buttons) {
  rows.add(label(title), kMargin, rows.next(), 400);
  const double y = rows.next(28);
  const char* names[] = {"Fade", "Up", "Down", "Right", "Left"};
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = std::make_shared<ToggleButton>();
    buttons[i]->setTitle(names[i]);
    buttons[i]->setTag(int(i) + 1);
    buttons[i]->setAccessibleName(group + " " + names[i]);
    rows.add(buttons[i], 40 + double(i) * 94, y, 86, 28);
  }
}

void buildAnimations(PreferencesOutlets& o) {
  Rows rows(250);
  transitionRow(rows, "Lock transition", "Lock", o.lockAnimations);
  transitionRow(rows, "Unlock transition", "Unlock", o.unlockAnimations);
  rows.skip(6);
  o.wiggleLockCheck = rows.add(checkBox("Wiggle the lock image at each key"), kMargin, rows.next(), 400);
  const double slider = rows.next();
  rows.add(label("Screen wiggle"), kMargin, slider, 150);
  o.wiggleScreenSlider = rows.add(std::make_shared<Slider>(), 180, slider, 240);
  o.wiggleScreenSlider->setRange(0, 20);
  o.wiggleScreenSlider->setAccessibleName("Screen wiggle");
  o.animationsView = rows.view();
}

void buildSecurity(PreferencesOutlets& o) {
  Rows rows(250);
  rows.add(label("Change the password"), kMargin, rows.next(), 400);
  const auto secure = [&rows](const std::string& title) {
    const double y = rows.next(26);
    rows.add(label(title), 40, y, 160);
    auto made = rows.add(field<TextField>(true), 210, y, 240, 26);
    made->setAccessibleName(title);
    return made;
  };
  o.oldPassword = secure("Current password");
  o.nextPassword = secure("New password");
  o.confirmNewPassword = secure("Confirm");
  o.changePassword = std::make_shared<Button>();
  o.changePassword->setTitle("Change Password");
  rows.add(o.changePassword, 310, rows.next(30), 140, 30);
  rows.skip(6);
  o.securityLevelCheck = rows.add(checkBox("The password must be typed in order"), kMargin, rows.next(), 480);
  o.securityView = rows.view();
}

void buildShortcuts(PreferencesOutlets& o, const std::string& advice) {
  Rows rows(150);
  // Where no program of the desktop can bind a key for all of them, the tab
  // says where the shortcut is bound, in place of controls that could not.
  ViewPtr note;
  if (!advice.empty()) note = rows.add(label(advice), kMargin, rows.next(80), 500, 80);
  o.keyboardShortcutCheck =
      rows.add(checkBox("Lock the screen with a keyboard shortcut"), kMargin, rows.next(), 480);
  const double y = rows.next(26);
  const std::vector<std::pair<std::string, int>> modifiers{
      {"None", 0}, {"Super", 1}, {"Alt", 2}, {"Control", 3}, {"Shift", 4}};
  o.firstShortcutModifier = rows.add(popUp("First modifier", modifiers), 40, y, 100, 26);
  o.secondShortcutModifier = rows.add(popUp("Second modifier", modifiers), 150, y, 100, 26);
  o.thirdShortcutModifier =
      rows.add(popUp("Third modifier", {modifiers.begin() + 1, modifiers.end()}), 260, y, 100, 26);
  rows.add(label("+"), 370, y, 14, 26);
  o.shortcutText = rows.add(field<TextField>(), 390, y, 40, 26);
  o.shortcutText->setAccessibleName("Shortcut key");
  rows.add(label("A letter or a digit; press Return to take it.", 11), 40, rows.next(18), 460, 18);
  o.shortcutsView = rows.view();
  if (!note) return;
  for (const auto& view : o.shortcutsView->subviews())
    if (view != note) view->setHidden(true);
}

void buildRemoteLock(PreferencesOutlets& o) {
  Rows rows(260);
  const auto text = [&rows](const std::string& line, double height = kRow) {
    auto made = std::make_shared<SelectableText>();
    made->setFont({"Monospace", 11});
    made->setStringValue(line);
    made->setAccessibleName(line);
    rows.add(made, 40, rows.next(height), kWidth - 60, height);
  };
  rows.add(label("Lock this screen from a script, a key binding or another machine (over ssh):"), kMargin,
           rows.next(), kWidth - 40);
  text("stillgate --lock");
  text(
      "busctl --user set-property org.stillgate.Stillgate /org/stillgate/Stillgate "
      "org.stillgate.Stillgate lock i 1",
      38);
  rows.skip(6);
  rows.add(label("Show an unread-mail count on the lock screen (0 hides it):"), kMargin, rows.next(),
           kWidth - 40);
  text(
      "busctl --user set-property org.stillgate.Stillgate /org/stillgate/Stillgate "
      "org.stillgate.Stillgate mail i 3",
      38);
  rows.add(label("Select a line and copy it.", 11), kMargin, rows.next(18), 400, 18);
  o.remoteLockView = rows.view();
}

void buildToolbar(PreferencesOutlets& o) {
  o.toolbar = std::make_shared<Toolbar>();
  const std::pair<const char*, const char*> items[] = {
      {"General", "prefs-general"},   {"Appearance", "prefs-appearance"}, {"Animations", "prefs-animations"},
      {"Security", "prefs-security"}, {"Shortcuts", "prefs-shortcuts"},   {"Remote Lock", "prefs-remote"},
  };
  for (const auto& [name, image] : items) o.toolbar->addItem({name, name, image, {}});
}

}  // namespace

PreferencesOutlets buildPreferences(Platform& platform) {
  PreferencesOutlets o;
  buildGeneral(o);
  buildAppearance(o);
  buildAnimations(o);
  buildSecurity(o);
  buildShortcuts(o, platform.hotKeys().bindingAdvice());
  buildRemoteLock(o);
  buildToolbar(o);
  const auto screens = platform.screens().screens();
  const Rect main = screens.empty() ? makeRect(0, 0, 1440, 900) : screens.front();
  const double height = o.generalView->frame().size.height + kToolbarHeight;
  o.preferences =
      platform.createWindow(makeRect(main.origin.x + (main.size.width - kWidth) / 2,
                                     main.origin.y + main.size.height * 0.75 - height, kWidth, height),
                            WindowStyle::form);
  o.preferences->setTitle("General");
  o.preferences->setBackgroundColor({0.93, 0.93, 0.93, 1});
  o.preferences->setToolbar(o.toolbar);
  return o;
}

}  // namespace sg
