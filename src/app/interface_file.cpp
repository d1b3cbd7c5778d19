// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interface_file.h"

#include <string>
#include <utility>
#include <vector>

#include "app/preferences_interface.h"
#include "platform/translatable.h"

namespace sg {

namespace {

// Builds the lock screen window and its controls, the first-password dialog, the status menu and
// the help and about windows, and hands them back in one Outlets. loadInterface drives the helpers
// above it, which fill the Outlets or return a finished control. Control comes back through
// closures that hold the InterfaceActions by reference, so that object must outlive the controls.
// Lock screen frames are worked out for the design size with y up, and the autoresizing masks say
// how they follow a window of another size.
constexpr Size kDesignSize{1440, 900};

// For the 1440 by 900 design size the frame starts at x 720 - 200 = 520 and y 900 - 150 = 750,
// which centres a label 400 wide.
std::shared_ptr<TextField> makeTimeLabel() {
  auto time = std::make_shared<TextField>();
  time->setFrame(makeRect(kDesignSize.width / 2 - 200, kDesignSize.height - 150, 400, 80));
  time->setFont({"Lucida Grande", 64});
  time->setAlignment(TextAlignment::center);
  // Two flexible sides keep the label centred. The flexible bottom margin, with no flexible top,
  // holds it at a fixed distance from the top edge.
  time->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleBottomMargin);
  // In the locale's own way already.
  time->setVerbatim(true);
  return time;
}

// Shared by the unlock field and the two set-up fields. Both colours are set together, so the
// bezel stays readable whatever text colour the lock screen uses. The caller adds the field to a
// view.
std::shared_ptr<TextField> makeSecureField(Rect frame, double fontSize = 13) {
  auto field = std::make_shared<TextField>();
  field->setFrame(frame);
  field->setFont({"Lucida Grande", fontSize});
  field->setEditable(true);
  field->setSecure(true);
  field->setBezeled(true);
  field->setTextColor(Color::black());
  field->setBackgroundColor(Color::white());
  return field;
}

std::shared_ptr<TextField> makePasswordField() {
  // The frame starts at 720 - 110 = 610 and 450 - 140 = 310, so the field is centred across and
  // sits below the middle.
  auto field =
      makeSecureField(makeRect(kDesignSize.width / 2 - 110, kDesignSize.height / 2 - 140, 220, 26), 15);
  // With all four margins flexible the field keeps its relative place as the window grows or
  // shrinks, where the clock keeps to the top edge.
  field->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleBottomMargin |
                             flexibleTopMargin);
  field->setClearsOnEscape(true);
  // Until the moon button shows it: keys go to the unlock sequence.
  field->setHidden(true);
  return field;
}

// Light on a dark band, so that it reads on any background and text colour.
std::shared_ptr<TextField> makeHoldNotice() {
  // The notice gets no frame here, and loadInterface adds it to no view, so both are left to the
  // code that shows it.
  auto notice = std::make_shared<TextField>();
  notice->setFont({"Lucida Grande", 15});
  notice->setAlignment(TextAlignment::center);
  notice->setTextColor(Color::white());
  notice->setBackgroundColor(Color::black(0.6));
  notice->setAutoresizingMask(flexibleLeftMargin | flexibleRightMargin | flexibleTopMargin);
  return notice;
}

// Leaves verbatim off. A label whose text is put together at run time needs setVerbatim from its
// caller, as helpShortcut gets.
std::shared_ptr<TextField> makeLabel(Rect frame, const std::string& text, double size) {
  auto label = std::make_shared<TextField>();
  label->setFrame(frame);
  label->setFont({"Lucida Grande", size});
  label->setStringValue(text);
  return label;
}

// A titled window in the middle of the main screen.
WindowPtr makeDialog(Platform& platform, const std::string& title, Size size) {
  // With no screen listed, the design size at the origin stands in, because front() on an empty
  // vector is undefined.
  const auto screens = platform.screens().screens();
  const Rect main = screens.empty() ? Rect{{0, 0}, kDesignSize} : screens.front();
  // The screen's origin is added because a screen need not start at 0,0. A 380 by 210 dialog on a
  // 1440 by 900 screen at the origin lands at x 530, y 345.
  auto window = platform.createWindow(
      makeRect(main.origin.x + (main.size.width - size.width) / 2,
               main.origin.y + (main.size.height - size.height) / 2, size.width, size.height),
      WindowStyle::titled);
  window->setTitle(title);
  window->setBackgroundColor({0.93, 0.93, 0.93, 1});
  return window;
}

// saveNewPassword takes no argument, so the typed text has to be read from the two fields kept in
// the outlets.
void buildSetupWindow(Platform& platform, Outlets& outlets, InterfaceActions& actions) {
  auto window = makeDialog(platform, SG_TR("Stillgate", "Welcome to Stillgate"), {380, 210});
  // Closing it would leave no password and no way to set one.
  window->setClosable(false);
  const auto& content = window->contentView();
  content->addSubview(makeLabel(makeRect(20, 160, 340, 30),
                                SG_TR("Stillgate", "Choose the password that unlocks your screen."), 13));
  content->addSubview(makeLabel(makeRect(20, 118, 110, 22), SG_TR("Stillgate", "Password"), 13));
  content->addSubview(makeLabel(makeRect(20, 82, 110, 22), SG_TR("Stillgate", "Confirm"), 13));
  outlets.firstPassword = makeSecureField(makeRect(130, 118, 230, 24));
  outlets.firstPasswordConfirm = makeSecureField(makeRect(130, 82, 230, 24));
  content->addSubview(outlets.firstPassword);
  content->addSubview(outlets.firstPasswordConfirm);

  auto save = std::make_shared<Button>();
  save->setFrame(makeRect(260, 20, 100, 30));
  save->setTitle(SG_TR("Stillgate", "Save"));
  // The capture refers to the caller's object and not to this function's parameter, so it remains
  // valid after the return for as long as that object lives.
  save->setAction([&actions] { actions.saveNewPassword(); });
  content->addSubview(save);
  // Return in either field saves, as the default button would.
  outlets.firstPassword->setAction([&actions] { actions.saveNewPassword(); });
  outlets.firstPasswordConfirm->setAction([&actions] { actions.saveNewPassword(); });
  // Comes after the fields are in the content view, so that the focus goes to a view the window
  // already holds and typing can start without a click.
  window->makeFirstResponder(outlets.firstPassword.get());
  outlets.setPassword = window;
}

// lines has one entry for each line passed in, blank ones included and in the same order, so a
// caller can pick a label by its index.
struct TextWindow {
  WindowPtr window;
  std::vector<std::shared_ptr<TextField>> lines;
};

// Nothing stops the lines at the bottom edge, so the caller must choose a height that fits. The
// five 13-point lines of the help window take 5 * 23 = 115 of the 240 below the top margin.
TextWindow makeTextWindow(Platform& platform, const std::string& title, Size size,
                          const std::vector<std::pair<std::string, double>>& lines) {
  TextWindow made{makeDialog(platform, title, size), {}};
  // y is the bottom of the line placed last. In the help window it starts at 260 - 20 = 240, and
  // the first three lines land at 217, 194 and 171.
  double y = size.height - 20;
  for (const auto& [text, fontSize] : lines) {
    y -= fontSize + 10;
    // The label is 2 lower than the step above it, which leaves a small gap between neighbouring
    // lines.
    made.lines.push_back(makeLabel(makeRect(20, y, size.width - 40, fontSize + 8), text, fontSize));
    made.window->contentView()->addSubview(made.lines.back());
  }
  return made;
}

void buildStatusMenu(Outlets& outlets, InterfaceActions& actions) {
  auto menu = std::make_shared<Menu>();
  menu->addItem(std::make_shared<MenuItem>(SG_TR("Stillgate", "Lock Screen"),
                                           [&actions](MenuItem&) { actions.lock(); }));
  // Made without an action and kept in the outlets, so that other code can reach the item after
  // the menu is built.
  outlets.lockoutItem = std::make_shared<MenuItem>(SG_TR("Stillgate", "Lock In"));
  menu->addItem(outlets.lockoutItem);
  menu->addItem(MenuItem::separator());
  outlets.preferencesItem = std::make_shared<MenuItem>(SG_TR("Stillgate", "Preferences…"),
                                                       [&actions](MenuItem&) { actions.openPreferences(); });
  menu->addItem(outlets.preferencesItem);
  menu->addItem(
      std::make_shared<MenuItem>(SG_TR("Stillgate", "Help"), [&actions](MenuItem&) { actions.openHelp(); }));
  menu->addItem(std::make_shared<MenuItem>(SG_TR("Stillgate", "About Stillgate"),
                                           [&actions](MenuItem&) { actions.openAbout(); }));
  menu->addItem(std::make_shared<MenuItem>(SG_TR("Stillgate", "Stillgate Users' Page"),
                                           [&actions](MenuItem&) { actions.openUsersSite(); }));
  menu->addItem(MenuItem::separator());
  menu->addItem(std::make_shared<MenuItem>(SG_TR("Stillgate", "Quit Stillgate"),
                                           [&actions](MenuItem&) { actions.quit(); }));
  outlets.statusMenu = menu;
}

}  // namespace

Outlets loadInterface(Platform& platform, InterfaceActions& actions) {
  Outlets outlets;
  auto& e = outlets.lockScreen;
  e.window = platform.createWindow({{0, 0}, kDesignSize});
  e.time = makeTimeLabel();
  e.enterPassword = makePasswordField();
  // The closure takes a plain reference because a shared pointer to the field, held in the field's
  // own action, would be a cycle that keeps it from being freed.
  TextField& enterPassword = *e.enterPassword;
  e.enterPassword->setAction([&actions, &enterPassword] { actions.passwordEntered(enterPassword); });

  e.view = std::make_shared<View>();
  // Only this view and the two hidden anchors go into the window here. The clock, the password
  // field, the hold notice and the shut-down pair are returned without a parent.
  e.window->contentView()->addSubview(e.view);

  // The icon row hangs from the top-right corner.
  constexpr unsigned topRight = flexibleLeftMargin | flexibleBottomMargin;
  e.batteryIcon = std::make_shared<ImageView>();
  // The icon spans y 872 to 897, just under the top edge, and the percent text below it spans 853
  // to 865.
  e.batteryIcon->setFrame(makeRect(kDesignSize.width - 110, kDesignSize.height - 28, 25, 25));
  e.batteryIcon->setAutoresizingMask(topRight);
  e.percentText = std::make_shared<TextField>();
  e.percentText->setFrame(makeRect(kDesignSize.width - 111, kDesignSize.height - 47, 25, 12));
  e.percentText->setAutoresizingMask(topRight);
  // The anchors are placed, never shown.
  e.batteryIcon->setHidden(true);
  e.percentText->setHidden(true);
  e.window->contentView()->addSubview(e.batteryIcon);
  e.window->contentView()->addSubview(e.percentText);
  e.holdNotice = makeHoldNotice();

  // The shut-down pair in the top-left corner, away from the icon row.
  constexpr unsigned topLeft = flexibleRightMargin | flexibleBottomMargin;
  e.shutDown = std::make_shared<Button>();
  e.shutDown->setTitle(SG_TR("Stillgate", "Shut Down"));
  e.shutDown->setFrame(makeRect(20, kDesignSize.height - 48, 100, 28));
  e.shutDown->setAutoresizingMask(topLeft);
  e.shutDown->setAction([&actions] { actions.shutDownScript(); });
  e.cancel = std::make_shared<Button>();
  e.cancel->setTitle(SG_TR("Stillgate", "Cancel"));
  // Shut Down ends at x 20 + 100 = 120, so Cancel starts 8 to the right of it on the same line.
  e.cancel->setFrame(makeRect(128, kDesignSize.height - 48, 80, 28));
  e.cancel->setAutoresizingMask(topLeft);
  e.cancel->setAction([&actions] { actions.cancelShutDown(); });

  buildSetupWindow(platform, outlets, actions);
  buildStatusMenu(outlets, actions);
  auto help =
      makeTextWindow(platform, SG_TR("Stillgate", "Stillgate Help"), {600, 260},
                     {{SG_TR("Stillgate", "Click the lock in the status area to lock every screen."), 13},
                      {SG_TR("Stillgate", "Right-click it, or Control-click it, for the menu."), 13},
                      {"", 13},
                      {SG_TR("Stillgate", "To unlock, type your password; nothing shows as you type."), 13},
                      {SG_TR("Stillgate", "The moon button shows and hides a field to type it into."), 13}});
  outlets.help = help.window;
  // Index 2 is the blank third entry in the list above. A line added or removed before it must
  // change this index too.
  outlets.helpShortcut = help.lines[2];
  // Put together in the user's language where the shortcut changes.
  outlets.helpShortcut->setVerbatim(true);
  outlets.about =
      makeTextWindow(platform, SG_TR("Stillgate", "About Stillgate"), {340, 150},
                     {{"Stillgate", 20}, {SG_TR("Stillgate", "A screen locker for the status area."), 13}})
          .window;
  // These controls come back without actions; bindPreferences attaches them once the owners exist.
  outlets.preferences = buildPreferences(platform);
  return outlets;
}

}  // namespace sg
