#pragma once

#include <cstdint>

#include "platform/services.h"

namespace sg {

class AppDelegate;

// The icon in the status area: a plain click locks on release inside the
// icon; a right click, or a click with Control or Command held, opens the
// menu instead. The icon is highlighted while pressed or while the menu is
// open.
class ViewForStatus : public StatusItemHandler {
 public:
  explicit ViewForStatus(AppDelegate& delegate) : delegate_(delegate) {}

  void mouseDown(std::uint64_t modifierFlags) override;
  void mouseUp(bool inside) override;
  void rightMouseDown() override;
  void menuWillOpen() override;
  void menuDidClose() override;

  bool isHighlighted() const { return isHighlighted_; }
  void drawRect();

 private:
  void popUpMenu();

  AppDelegate& delegate_;
  bool isHighlighted_ = false;
};

}  // namespace sg
