// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sg {

class Menu;

// One entry of a menu. The backend reads the values each time it shows the
// menu, so changes show at the next opening.
class MenuItem {
 public:
  explicit MenuItem(std::string title, std::function<void(MenuItem&)> action = {})
      : title_(std::move(title)), action_(std::move(action)) {}

  const std::string& title() const { return title_; }
  void setTitle(std::string title) { title_ = std::move(title); }
  // On shows a check mark.
  bool state() const { return state_; }
  void setState(bool on) { state_ = on; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isSeparator() const { return separator_; }

  const std::shared_ptr<Menu>& submenu() const { return submenu_; }
  void setSubmenu(std::shared_ptr<Menu> submenu) { submenu_ = std::move(submenu); }
  // A number the owner tells entries apart by.
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  void setAction(std::function<void(MenuItem&)> action) { action_ = std::move(action); }
  bool hasAction() const { return bool(action_); }
  void perform() {
    if (action_) action_(*this);
  }

  static std::shared_ptr<MenuItem> separator() {
    auto item = std::make_shared<MenuItem>("");
    item->separator_ = true;
    item->enabled_ = false;
    return item;
  }

 private:
  std::string title_;
  std::function<void(MenuItem&)> action_;
  std::shared_ptr<Menu> submenu_;
  int tag_ = 0;
  bool state_ = false;
  bool enabled_ = true;
  bool separator_ = false;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

class Menu {
 public:
  void addItem(MenuItemPtr item) { items_.push_back(std::move(item)); }
  const std::vector<MenuItemPtr>& items() const { return items_; }

 private:
  std::vector<MenuItemPtr> items_;
};

using MenuPtr = std::shared_ptr<Menu>;

}  // namespace sg
