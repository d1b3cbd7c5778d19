// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "platform/view.h"

namespace sg {

// A field whose number is taken only when Return is let go in it: the
// keypad's Enter and leaving the field take nothing.
class NumberTextField : public TextField {
 public:
  void setCommit(std::function<void(float)> commit) { commit_ = std::move(commit); }
  void keyUp(const Event& event) override;

  // The leading number of a text; a text that is not a number reads as 0,
  // and one beyond a float's range as the nearest float on its side of 0.
  static float floatValue(const std::string& text);

 private:
  std::function<void(float)> commit_;
};

}  // namespace sg
