// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu.h"
#include "platform/property_list.h"
#include "platform/view.h"

namespace sg {

// A view the user works: it can be disabled, and it sends an action when
// the user changes it. Setting its value from the code sends nothing.
class Control : public View {
 public:
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setAction(std::function<void()> action) { action_ = std::move(action); }

 protected:
  void sendAction() const {
    if (action_) action_();
  }

 private:
  bool enabled_ = true;
  std::function<void()> action_;
};

// A box with a title that the user turns on and off.
class CheckBox : public Control {
 public:
  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  bool state() const { return state_; }
  void setState(bool on);
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  // A click flips the state, then sends the action.
  void performClick();

 private:
  std::string title_;
  bool state_ = false;
  int tag_ = 0;
};

// A push button that stays in while on; the same behaviour as a check box.
class ToggleButton : public CheckBox {};

// Cells of which one is selected.
class RadioGroup : public Control {
 public:
  void addCell(std::string title) { cells_.push_back(std::move(title)); }
  const std::vector<std::string>& cells() const { return cells_; }
  int selectedCell() const { return selected_; }
  std::string selectedCellTitle() const;
  void selectCell(int index);
  void performClick(int index);

 private:
  std::vector<std::string> cells_;
  int selected_ = 0;
};

// A button that shows one entry of its menu. Choosing an entry sends the
// entry's action, or the pop-up's own where the entry has none.
class PopUpButton : public Control {
 public:
  void addItem(MenuItemPtr item) { items_.push_back(std::move(item)); }
  const std::vector<MenuItemPtr>& items() const { return items_; }
  int indexOfSelectedItem() const { return selected_; }
  // The entry's state goes on, the others' off, and the pop-up shows its
  // title. An index without an entry changes nothing.
  void selectItemAtIndex(int index);
  // Back on an entry, enabled again if a choice had left it disabled.
  void enableAndSelectItemAtIndex(int index);
  void choose(int index);

 private:
  std::vector<MenuItemPtr> items_;
  int selected_ = -1;
};

class Slider : public Control {
 public:
  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  void setRange(int min, int max);
  int intValue() const { return value_; }
  void setIntValue(int value);
  void slideTo(int value);

 private:
  int min_ = 0;
  int max_ = 100;
  int value_ = 0;
};

// A time of day, kept as a full date of which the owner reads what it needs.
class DatePicker : public Control {
 public:
  PlistDate dateValue() const { return date_; }
  void setDateValue(PlistDate date);
  void pick(PlistDate date);

 private:
  PlistDate date_{};
};

// A text the user can select and copy, but not change.
class SelectableText : public TextField {};

// The row of items above a window's content; the one selected is shown in.
class Toolbar {
 public:
  struct Item {
    std::string identifier;
    std::string label;
    std::string imageName;
    std::function<void()> action;
  };

  void addItem(Item item) { items_.push_back(std::move(item)); }
  const std::vector<Item>& items() const { return items_; }
  void setItemAction(const std::string& identifier, const std::function<void()>& action);
  const std::string& selectedItemIdentifier() const { return selected_; }
  void setSelectedItemIdentifier(std::string identifier);
  // A click selects the item, then sends its action.
  void click(const std::string& identifier);
  // Called with each change, for the backend.
  void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

 private:
  std::vector<Item> items_;
  std::string selected_;
  std::function<void()> changed_;
};

using ToolbarPtr = std::shared_ptr<Toolbar>;

}  // namespace sg
