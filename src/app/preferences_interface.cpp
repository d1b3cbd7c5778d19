// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preferences_interface.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/translatable.h"

namespace sg {

namespace {

// Builds the preferences window: one view for each tab, the toolbar that names the tabs, and the
// window itself. Each build function makes a Rows of fixed height, takes rows from the top down,
// puts controls in them and stores the controls and the finished view in PreferencesOutlets.
// Nothing here reads or changes a setting; the controls get their actions later from
// bindPreferences. buildPreferences runs the build functions first, since the window's height
// comes from the general tab's view and its toolbar must exist before it is attached.
constexpr double kWidth = 540;
constexpr double kMargin = 20;
// Serves as the default both for the height of a row in next and for the height of a control in
// add, so the two agree when neither is given.
constexpr double kRow = 24;
constexpr double kGap = 10;
// What the toolbar takes above the content.
constexpr double kToolbarHeight = 78;

// Lays rows out from the top of a view down; frames are y up.
class Rows {
 public:
  // The height is fixed up front and does not grow with the rows, so a tab that gains a row needs
  // a larger number here.
  explicit Rows(double height) : view_(std::make_shared<View>()), y_(height - kMargin) {
    view_->setFrame(makeRect(0, 0, kWidth, height));
  }

  // The bottom of the next row of this height, which the row then takes.
  double next(double height = kRow) {
    // In a view 236 high y_ starts at 216. The first row of 24 returns 192 and leaves y_ at 182,
    // so the second returns 158.
    y_ -= height;
    const double bottom = y_;
    y_ -= kGap;
    return bottom;
  }
  // Widens the space before the next row, on top of the gap that next already left.
  void skip(double height) { y_ -= height; }

  // Does not move y_, so several controls can share the row one call of next returned. A height
  // given to next has to be repeated as h. The view comes back with its own type, so that it can
  // go straight into an outlet.
  template <class V>
  std::shared_ptr<V> add(std::shared_ptr<V> view, double x, double y, double w, double h = kRow) {
    view->setFrame(makeRect(x, y, w, h));
    view_->addSubview(view);
    return view;
  }

  // Callers copy this pointer into an outlet before the Rows goes out of scope, and that copy
  // keeps the view alive.
  const ViewPtr& view() const { return view_; }

 private:
  ViewPtr view_;
  // Where the top of the next row falls, measured from the bottom of the view. It is not checked
  // against 0, so too many rows run off the lower edge.
  double y_;
};

// Sets no frame, because Rows::add gives one when the label is placed.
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

// A template so that TextField and NumberTextField get the same look. secure is passed only for
// the password fields of the security tab.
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

// Each entry is a title with its tag, which need not equal its position. The first entry starts
// out selected, so the list should not be empty. The name is for assistive technology, since a
// visible label beside the button is a separate view.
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

// Where the fields of the general tab begin, past the longest title of a
// check box in any language.
constexpr double kGeneralField = 300;

void buildGeneral(PreferencesOutlets& o) {
  // The six rows end at y 22, just above the lower margin. buildPreferences also takes the
  // window's first height from this number.
  Rows rows(236);
  o.openOnLoginCheck =
      rows.add(checkBox(SG_TR("Stillgate", "Open Stillgate at login")), kMargin, rows.next(), 400);
  o.lockOnWake = rows.add(checkBox(SG_TR("Stillgate", "Lock the screen when the computer goes to sleep")),
                          kMargin, rows.next(), 480);
  // The bottom of the row is kept in a variable because two controls share it; a second call of
  // next would start a new row.
  const double timer = rows.next(26);
  // From x 20 the box is 270 wide and ends at 290, which leaves 10 before the field at 300.
  o.useTimerCheck = rows.add(checkBox(SG_TR("Stillgate", "Lock the screen every day at")), kMargin, timer,
                             kGeneralField - 30);
  o.timeoutTime = rows.add(std::make_shared<DatePicker>(), kGeneralField, timer, 100, 26);
  o.timeoutTime->setAccessibleName(SG_TR("Stillgate", "Time of the daily lock"));
  const double timeout = rows.next(26);
  o.timeoutCheck = rows.add(checkBox(SG_TR("Stillgate", "Turn the display off after")), kMargin, timeout,
                            kGeneralField - 30);
  o.timeoutTextBox = rows.add(field<NumberTextField>(), kGeneralField, timeout, 60, 26);
  o.timeoutTextBox->setAccessibleName(SG_TR("Stillgate", "Minutes before the display turns off"));
  // Starts empty, 10 past the end of the number field: 300 + 60 + 10 = 370.
  o.timeoutUnit = rows.add(label(""), kGeneralField + 70, timeout, 120);
  // Its owner writes it in the user's language, for the number.
  o.timeoutUnit->setVerbatim(true);
  const double dim = rows.next(26);
  o.dimCheck = rows.add(checkBox(SG_TR("Stillgate", "Dim the display while locked, to")), kMargin, dim,
                        kGeneralField - 30);
  o.brightnessText = rows.add(field<NumberTextField>(), kGeneralField, dim, 60, 26);
  o.brightnessText->setAccessibleName(SG_TR("Stillgate", "Brightness while locked"));
  rows.add(label(SG_TR("Stillgate", "(0 to 1)")), kGeneralField + 70, dim, 120);
  rows.add(label(SG_TR("Stillgate", "Press Return in a number field to take its value."), 11), kMargin,
           rows.next(18), 480, 18);
  o.generalView = rows.view();
}

void buildAppearance(PreferencesOutlets& o) {
  // The rows come to rest at y 38, for the last line of check boxes. A further row of 24 would
  // start at 4 and crowd the edge.
  Rows rows(330);
  const double colour = rows.next();
  rows.add(label(SG_TR("Stillgate", "Text colour")), kMargin, colour, 150);
  o.textColorGroup = std::make_shared<RadioGroup>();
  // The cells get no tag, and the whole group is passed to colorChanged, so check that method
  // before changing their order.
  o.textColorGroup->addCell(SG_TR("Stillgate", "White"));
  o.textColorGroup->addCell(SG_TR("Stillgate", "Black"));
  o.textColorGroup->setAccessibleName(SG_TR("Stillgate", "Text colour"));
  rows.add(o.textColorGroup, 180, colour, 240);

  const double lock = rows.next(26);
  rows.add(label(SG_TR("Stillgate", "Lock image")), kMargin, lock, 150);
  // bindAppearance pairs these entries with its lock actions by position. Insert or move an entry
  // in both places, or a title will run its neighbour's action.
  o.lockSelector =
      rows.add(popUp(SG_TR("Stillgate", "Lock image"), {{SG_TR("Stillgate", "Red"), 0},
                                                        {SG_TR("Stillgate", "Blue"), 1},
                                                        {SG_TR("Stillgate", "Black"), 2},
                                                        {SG_TR("Stillgate", "White Minimal"), 3},
                                                        {SG_TR("Stillgate", "Black Minimal"), 4},
                                                        {SG_TR("Stillgate", "Custom Image…"), 5}}),
               180, lock, 260, 26);
  const double background = rows.next(26);
  rows.add(label(SG_TR("Stillgate", "Background")), kMargin, background, 150);
  // Paired by position with the background actions in bindAppearance, in the same way as the lock
  // images.
  o.backgroundSelector =
      rows.add(popUp(SG_TR("Stillgate", "Background"), {{SG_TR("Stillgate", "Desktop Picture"), 0},
                                                        {SG_TR("Stillgate", "Linen"), 1},
                                                        {SG_TR("Stillgate", "Custom Picture…"), 2},
                                                        {SG_TR("Stillgate", "Clear"), 3}}),
               180, background, 260, 26);
  o.flatCheck =
      rows.add(checkBox(SG_TR("Stillgate", "Flat look, without shadows")), kMargin, rows.next(), 400);

  rows.skip(6);
  rows.add(label(SG_TR("Stillgate", "Show on the lock screen")), kMargin, rows.next(), 400);
  // The three rows are taken before any box is placed, because the boxes fill a grid of two
  // columns, at x 40 and x 280.
  const double first = rows.next();
  const double second = rows.next();
  const double third = rows.next();
  o.timeCheck = rows.add(checkBox(SG_TR("Stillgate", "The time")), 40, first, 220);
  o.musicCheck = rows.add(checkBox(SG_TR("Stillgate", "The playing track")), 280, first, 220);
  o.batteryCheck = rows.add(checkBox(SG_TR("Stillgate", "The battery")), 40, second, 220);
  // The box titled Unread mail is the shutDownCheck outlet, which bindAppearance ties to
  // toggleShutDown.
  o.shutDownCheck = rows.add(checkBox(SG_TR("Stillgate", "Unread mail")), 280, second, 220);
  o.capslockCheck = rows.add(checkBox(SG_TR("Stillgate", "The Caps Lock notice")), 40, third, 220);
  o.donotdisturbCheck = rows.add(checkBox(SG_TR("Stillgate", "The do-not-disturb button")), 280, third, 240);
  o.appearanceView = rows.view();
}

using Transitions = std::array<const char*, 5>;

// The buttons' titles, and what each does, said in full for assistive
// technology: the two rows' titles are the same.
constexpr Transitions kTransitionTitles = {SG_TR("Stillgate", "Fade"), SG_TR("Stillgate", "Up"),
                                           SG_TR("Stillgate", "Down"), SG_TR("Stillgate", "Right"),
                                           SG_TR("Stillgate", "Left")};
// Entry i describes the button with title i, so the order Fade, Up, Down, Right, Left must be the
// same in all three arrays.
constexpr Transitions kLockTransitions = {SG_TR("Stillgate", "Lock Fade"), SG_TR("Stillgate", "Lock Up"),
                                          SG_TR("Stillgate", "Lock Down"), SG_TR("Stillgate", "Lock Right"),
                                          SG_TR("Stillgate", "Lock Left")};
constexpr Transitions kUnlockTransitions = {
    SG_TR("Stillgate", "Unlock Fade"), SG_TR("Stillgate", "Unlock Up"), SG_TR("Stillgate", "Unlock Down"),
    SG_TR("Stillgate", "Unlock Right"), SG_TR("Stillgate", "Unlock Left")};

// Adds a heading and five toggle buttons below it, and writes the buttons into the caller's array,
// which bindAnimations later walks. Rows is taken by reference, so that a second call carries on
// below the first.
void transitionRow(Rows& rows, const std::string& title, const Transitions& names,
                   std::array<std::shared_ptr<ToggleButton>, 5>& buttons) {
  rows.add(label(title), kMargin, rows.next(), 400);
  const double y = rows.next(28);
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    buttons[i] = std::make_shared<ToggleButton>();
    buttons[i]->setTitle(kTransitionTitles[i]);
    // Tags count from 1: Fade is 1 and Left is 5. Reordering the titles therefore changes the
    // number that belongs to each transition.
    buttons[i]->setTag(int(i) + 1);
    buttons[i]->setAccessibleName(names[i]);
    // The step of 94 leaves 8 between buttons 86 wide. They start at 40, 134, 228, 322 and 416,
    // and the last ends at 502, inside the width of 540.
    rows.add(buttons[i], 40 + double(i) * 94, y, 86, 28);
  }
}

void buildAnimations(PreferencesOutlets& o) {
  // Two transition rows, the check box and the slider use the height down to y 22.
  Rows rows(250);
  transitionRow(rows, SG_TR("Stillgate", "Lock transition"), kLockTransitions, o.lockAnimations);
  transitionRow(rows, SG_TR("Stillgate", "Unlock transition"), kUnlockTransitions, o.unlockAnimations);
  rows.skip(6);
  o.wiggleLockCheck =
      rows.add(checkBox(SG_TR("Stillgate", "Wiggle the lock image at each key")), kMargin, rows.next(), 400);
  const double slider = rows.next();
  rows.add(label(SG_TR("Stillgate", "Screen wiggle")), kMargin, slider, 150);
  o.wiggleScreenSlider = rows.add(std::make_shared<Slider>(), 180, slider, 240);
  // Sets the limits only; the slider's position is left to the code that loads the setting.
  o.wiggleScreenSlider->setRange(0, 20);
  o.wiggleScreenSlider->setAccessibleName(SG_TR("Stillgate", "Screen wiggle"));
  o.animationsView = rows.view();
}

void buildSecurity(PreferencesOutlets& o) {
  Rows rows(284);
  rows.add(label(SG_TR("Stillgate", "Change the password")), kMargin, rows.next(), 400);
  // Each call takes the next row, so the order of the calls below is the order on screen. The
  // title doubles as the accessible name, because the label beside the field is a separate view.
  const auto secure = [&rows](const std::string& title) {
    const double y = rows.next(26);
    rows.add(label(title), 40, y, 160);
    auto made = rows.add(field<TextField>(true), 210, y, 240, 26);
    made->setAccessibleName(title);
    return made;
  };
  o.oldPassword = secure(SG_TR("Stillgate", "Current password"));
  o.nextPassword = secure(SG_TR("Stillgate", "New password"));
  o.confirmNewPassword = secure(SG_TR("Stillgate", "Confirm"));
  o.changePassword = std::make_shared<Button>();
  o.changePassword->setTitle(SG_TR("Stillgate", "Change Password"));
  // The right edge, 270 + 180 = 450, lines up with that of the password fields, 210 + 240.
  rows.add(o.changePassword, 270, rows.next(30), 180, 30);
  rows.skip(6);
  o.securityLevelCheck = rows.add(checkBox(SG_TR("Stillgate", "The password must be typed in order")),
                                  kMargin, rows.next(), 480);
  o.accountPasswordCheck =
      rows.add(checkBox(SG_TR("Stillgate", "Also unlock with my account password, typed into the field")),
               kMargin, rows.next(), 480);
  o.securityView = rows.view();
}

void buildShortcuts(PreferencesOutlets& o, const std::string& advice) {
  Rows rows(150);
  // Where no program of the desktop can bind a key for all of them, the tab
  // says where the shortcut is bound, in place of controls that could not.
  ViewPtr note;
  // With advice the note takes 80 of the height, and the rows after it run below y 0. That does no
  // harm, because those controls are hidden at the end.
  if (!advice.empty()) note = rows.add(label(advice), kMargin, rows.next(80), 500, 80);
  // The controls are built even when the note replaces them, since bindShortcuts dereferences
  // their outlets in either case.
  o.keyboardShortcutCheck = rows.add(checkBox(SG_TR("Stillgate", "Lock the screen with a keyboard shortcut")),
                                     kMargin, rows.next(), 480);
  const double y = rows.next(26);
  // The tag is what bindShortcuts sends to the HotKey, so these numbers must agree with what
  // shortcutModifier accepts.
  const std::vector<std::pair<std::string, int>> modifiers{{SG_TR("Stillgate", "None"), 0},
                                                           {SG_TR("Stillgate", "Super"), 1},
                                                           {SG_TR("Stillgate", "Alt"), 2},
                                                           {SG_TR("Stillgate", "Control"), 3},
                                                           {SG_TR("Stillgate", "Shift"), 4}};
  o.firstShortcutModifier = rows.add(popUp(SG_TR("Stillgate", "First modifier"), modifiers), 40, y, 100, 26);
  o.secondShortcutModifier =
      rows.add(popUp(SG_TR("Stillgate", "Second modifier"), modifiers), 150, y, 100, 26);
  // Leaves out None, so the third modifier has to be a real key. Its positions are one lower than
  // its tags: Super is at index 0 with tag 1.
  o.thirdShortcutModifier = rows.add(
      popUp(SG_TR("Stillgate", "Third modifier"), {modifiers.begin() + 1, modifiers.end()}), 260, y, 100, 26);
  rows.add(label("+"), 370, y, 14, 26);
  o.shortcutText = rows.add(field<TextField>(), 390, y, 40, 26);
  o.shortcutText->setAccessibleName(SG_TR("Stillgate", "Shortcut key"));
  rows.add(label(SG_TR("Stillgate", "A letter or a digit; press Return to take it."), 11), 40, rows.next(18),
           460, 18);
  o.shortcutsView = rows.view();
  // Without advice note is still null and the controls remain visible.
  if (!note) return;
  // Hides whatever else is in the tab, plain labels included, so a control added above needs no
  // line of its own here.
  for (const auto& view : o.shortcutsView->subviews())
    if (view != note) view->setHidden(true);
}

void buildRemoteLock(PreferencesOutlets& o) {
  // Each explanation has room for a second line, which a translation may
  // need.
  constexpr double kTwoLines = 36;
  // Three single headings or hints, three commands and one skip bring the last row to y 18.
  Rows rows(284);
  // Uses selectable text so that a command can be copied. From x 40 the width of 480 ends at 520,
  // which keeps the usual margin of 20 on the right. No outlet is kept, as the text does not
  // change.
  const auto text = [&rows](const std::string& line, double height = kRow) {
    auto made = std::make_shared<SelectableText>();
    made->setFont({"Monospace", 11});
    made->setStringValue(line);
    made->setAccessibleName(line);
    rows.add(made, 40, rows.next(height), kWidth - 60, height);
  };
  rows.add(label(SG_TR("Stillgate",
                       "Lock this screen from a script, a key binding or another machine (over ssh):")),
           kMargin, rows.next(kTwoLines), kWidth - 40, kTwoLines);
  text("stillgate --lock");
  // The two literals join into one command, so the space that ends the first is needed. For
  // busctl, i is the type, a 32-bit integer, and 1 is the value.
  text(
      "busctl --user set-property org.stillgate.Stillgate /org/stillgate/Stillgate "
      "org.stillgate.Stillgate lock i 1",
      38);
  rows.skip(6);
  rows.add(label(SG_TR("Stillgate", "Show an unread-mail count on the lock screen (0 hides it):")), kMargin,
           rows.next(kTwoLines), kWidth - 40, kTwoLines);
  // Has the same form as the lock command, with the count as the value: 3 here stands for three
  // unread messages.
  text(
      "busctl --user set-property org.stillgate.Stillgate /org/stillgate/Stillgate "
      "org.stillgate.Stillgate mail i 3",
      38);
  rows.add(label(SG_TR("Stillgate", "Select a line and copy it."), 11), kMargin, rows.next(18), 400, 18);
  o.remoteLockView = rows.view();
}

// The items follow the order in which the tab views are built. Each pairs a title with the name of
// its icon.
void buildToolbar(PreferencesOutlets& o) {
  o.toolbar = std::make_shared<Toolbar>();
  const std::pair<const char*, const char*> items[] = {
      {SG_TR("Stillgate", "General"), "prefs-general"},
      {SG_TR("Stillgate", "Appearance"), "prefs-appearance"},
      {SG_TR("Stillgate", "Animations"), "prefs-animations"},
      {SG_TR("Stillgate", "Security"), "prefs-security"},
      {SG_TR("Stillgate", "Shortcuts"), "prefs-shortcuts"},
      {SG_TR("Stillgate", "Remote Lock"), "prefs-remote"},
  };
  // The name is passed twice, and the last member is left empty. Code that looks an item up by
  // name has to use these same strings.
  for (const auto& [name, image] : items) o.toolbar->addItem({name, name, image, {}});
}

}  // namespace

// Returns the window with its controls still unconnected. None of the tab views is put into the
// window here; they are handed back in the outlets.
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
  // Stands in when no screen is listed, so that front() is not called on an empty vector.
  const Rect main = screens.empty() ? makeRect(0, 0, 1440, 900) : screens.front();
  // The general tab is 236 high, so the window starts at 236 + 78 = 314.
  const double height = o.generalView->frame().size.height + kToolbarHeight;
  // Centred across, with the top edge three quarters of the way up. On a 1440 by 900 screen at the
  // origin x is 450 and y is 675 - 314 = 361. Taking the height off fixes the top edge, whatever
  // the height of the tab.
  o.preferences =
      platform.createWindow(makeRect(main.origin.x + (main.size.width - kWidth) / 2,
                                     main.origin.y + main.size.height * 0.75 - height, kWidth, height),
                            WindowStyle::form);
  // The same string as the first toolbar item, since the height above is that of the general tab.
  o.preferences->setTitle(SG_TR("Stillgate", "General"));
  o.preferences->setBackgroundColor({0.93, 0.93, 0.93, 1});
  o.preferences->setToolbar(o.toolbar);
  return o;
}

}  // namespace sg
