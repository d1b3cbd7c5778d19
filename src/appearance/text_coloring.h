#pragma once

namespace sg {

class AppDelegate;

// White items for dark backgrounds, black ones for light, each with its
// shadow, or none in the flat look.
class TextColoring {
 public:
  explicit TextColoring(AppDelegate& delegate) : delegate_(delegate) {}

  void setShadows();

 private:
  AppDelegate& delegate_;
};

}  // namespace sg
