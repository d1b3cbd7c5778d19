// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/typed_password.h"

#include <cstdlib>

#include "lock/circuit_window.h"
#include "lock/lock_controller.h"
#include "platform/translatable.h"

namespace sg {

namespace {
constexpr const char* kChecking = SG_TR("Stillgate", "Checking…");
}  // namespace

void TypedPassword::passwordEntered(TextField& field) {
  // A hidden field or a screen that is not locked must not unlock anything.
  if (field.isHidden() || !state_.locked) return;
  // Tested before checking_, so the unlock sequence opens the lock even while an account check
  // runs.
  if (field.stringValue() == sequence_.joined()) {
    sequence_.clearMatches();
    field.setStringValue("");
    lock_.secretGiven();
  } else if (field.stringValue().empty()) {
    return;
  } else if (!settings_.useAccountPassword) {
    shakeWindow();
  } else if (checking_) {
    // Only one check runs at a time. The field is remembered, not its text, so what it holds when
    // the answer arrives is what counts.
    waiting_ = &field;
  } else {
    checkAccountPassword(field);
  }
}

void TypedPassword::checkAccountPassword(TextField& field) {
  // Set before the check starts, because accountPasswordAnswered ignores an answer that finds
  // checking_ false.
  setChecking(true);
  checks_.accountPassword.check(
      field.stringValue(), [this](const AccountPasswordAnswer& answer) { accountPasswordAnswered(answer); });
  // Handed on: nothing of ours keeps it.
  field.setStringValue("");
}

void TypedPassword::accountPasswordAnswered(const AccountPasswordAnswer& answer) {
  // A check that the lock's end dropped has nothing left to open.
  if (!checking_) return;
  // Both checking_ and waiting_ are reset before the waiting field is replayed below; otherwise
  // passwordEntered would only queue it again.
  setChecking(false);
  TextField* waiting = waiting_;
  waiting_ = nullptr;
  using Verdict = AccountPasswordAnswer::Verdict;
  if (answer.verdict == Verdict::accepted) {
    errorLogged_ = false;
    // The lock is opening, so the text that waited is dropped unchecked.
    if (waiting) waiting->setStringValue("");
    sequence_.clearMatches();
    lock_.secretGiven();
    return;
  }
  if (answer.verdict == Verdict::refused) {
    errorLogged_ = false;
    checks_.log.log("The account password typed on the lock screen was refused.");
  } else if (!errorLogged_) {
    errorLogged_ = true;
    checks_.log.log("The account password could not be checked: " + answer.error +
                    ". The unlock sequence still unlocks.");
  }
  shakeWindow();
  // The waiting text takes the whole path again: it may match the sequence, shake the window or
  // start another check.
  if (waiting) passwordEntered(*waiting);
}

void TypedPassword::unlocked() {
  if (checking_) checks_.accountPassword.cancel();
  // An answer that still arrives after this is ignored.
  setChecking(false);
  waiting_ = nullptr;
}

void TypedPassword::setChecking(bool checking) {
  checking_ = checking;
  elements_.enterPassword->setPlaceholderString(checking ? kChecking : "");
}

void TypedPassword::shakeWindow() {
  if (!circuit_.isShowing()) return;
  auto& window = *elements_.window;
  const Rect f = window.frame();
  std::vector<Point> path{f.origin};
  // The unseeded C generator: the same run of jitters after every start.
  const auto sign = [] { return (std::rand() % 2 != 0) ? 1.0 : -1.0; };
  // Each pass adds a point to the left and one to the right, each randomly up or down. A window of
  // 1000 by 500 moves 2 sideways and 1 vertically. With the origin at both ends, the path has ten
  // points.
  for (int i = 0; i < 4; ++i) {
    const double s1 = sign();
    const double s2 = sign();
    path.push_back({-0.002 * f.size.width, s1 * 0.002 * f.size.height});
    path.push_back({0.002 * f.size.width, s2 * 0.002 * f.size.height});
  }
  path.push_back(f.origin);
  window.animateOrigin({path, 0.2});
  window.setFrameOrigin({0, 0});
}

}  // namespace sg
