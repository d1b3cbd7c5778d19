// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include <algorithm>

namespace sg {

// Carries out the changes of value behind the controls. Setters store the value and ask for a
// redraw; the methods that stand for a user's act, such as performClick(), choose() and slideTo(),
// first check that the control is enabled, then go through the setter and send the action, which
// so finds the new value in place. Toolbar has no disabled state and reports a selection through
// its change handler.
void Control::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  setNeedsDisplay();
}

void CheckBox::setTitle(std::string title) {
  title_ = std::move(title);
  setNeedsDisplay();
}

void CheckBox::setState(bool on) {
  if (state_ == on) return;
  state_ = on;
  setNeedsDisplay();
}

void CheckBox::performClick() {
  if (!isEnabled()) return;
  setState(!state_);
  sendAction();
}

std::string RadioGroup::selectedCellTitle() const {
  // A group without cells still has selected_ at 0, so the upper bound matters too.
  return selected_ >= 0 && selected_ < int(cells_.size()) ? cells_[std::size_t(selected_)] : std::string();
}

void RadioGroup::selectCell(int index) {
  if (index < 0 || index >= int(cells_.size()) || index == selected_) return;
  selected_ = index;
  setNeedsDisplay();
}

void RadioGroup::performClick(int index) {
  if (!isEnabled() || index < 0 || index >= int(cells_.size())) return;
  selectCell(index);
  // Sent even when the cell was already selected and selectCell() changed nothing.
  sendAction();
}

void PopUpButton::selectItemAtIndex(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setState(int(i) == index);
  selected_ = index;
  setNeedsDisplay();
}

void PopUpButton::enableAndSelectItemAtIndex(int index) {
  if (index < 0 || index >= int(items_.size())) return;
  items_[std::size_t(index)]->setEnabled(true);
  selectItemAtIndex(index);
}

void PopUpButton::choose(int index) {
  if (!isEnabled() || index < 0 || index >= int(items_.size())) return;
  const MenuItemPtr item = items_[std::size_t(index)];
  // Only a user's choice is stopped here; selectItemAtIndex() takes disabled entries and
  // separators too.
  if (!item->isEnabled() || item->isSeparator()) return;
  selectItemAtIndex(index);
  if (item->hasAction())
    item->perform();
  else
    sendAction();
}

void Slider::setRange(int min, int max) {
  min_ = min;
  // std::clamp needs min <= max, so setRange(10, 5) leaves 10 as the only value. A value of 80
  // becomes 50 under a range of 0 to 50, without an action.
  max_ = std::max(min, max);
  setIntValue(value_);
}

void Slider::setIntValue(int value) {
  value = std::clamp(value, min_, max_);
  if (value_ == value) return;
  value_ = value;
  setNeedsDisplay();
}

void Slider::slideTo(int value) {
  if (!isEnabled()) return;
  setIntValue(value);
  sendAction();
}

void DatePicker::setDateValue(PlistDate date) {
  if (date_ == date) return;
  date_ = date;
  setNeedsDisplay();
}

void DatePicker::pick(PlistDate date) {
  if (!isEnabled()) return;
  setDateValue(date);
  sendAction();
}

void Toolbar::setSelectedItemIdentifier(std::string identifier) {
  selected_ = std::move(identifier);
  if (changed_) changed_();
}

void Toolbar::setItemAction(const std::string& identifier, const std::function<void()>& action) {
  for (auto& item : items_)
    if (item.identifier == identifier) item.action = action;
}

void Toolbar::click(const std::string& identifier) {
  const auto item = std::find_if(items_.begin(), items_.end(),
                                 [&](const Item& each) { return each.identifier == identifier; });
  if (item == items_.end()) return;
  // Runs the change handler while the iterator is still in use, so that handler must not add
  // items.
  setSelectedItemIdentifier(identifier);
  if (item->action) item->action();
}

}  // namespace sg
