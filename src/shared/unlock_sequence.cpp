// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/unlock_sequence.h"

#include <algorithm>
#include <numeric>

namespace sg {

// Keeps the keys of a sequence beside one match flag for each; both lists grow together, so a
// position means the same in both. A sequence built from a list or a text counts as chosen even
// with no keys, while a default one does not. An attempt sets flags by position and is complete
// when their sum reaches the number of keys.
UnlockSequence::UnlockSequence(std::vector<std::string> keys)
    : passwordKeys_(std::move(keys)),
      passwordMatches_(passwordKeys_.size(), 0),
      availability_(Availability::chosen) {}

UnlockSequence UnlockSequence::fromText(const std::string& text) {
  UnlockSequence sequence{std::vector<std::string>{}};
  for (std::size_t i = 0; i < text.size();) {
    // A character is its lead byte and the continuation bytes after it.
    std::size_t end = i + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    // For "aé", the bytes 61 C3 A9, the first key is 61 alone; A9 has the top bits 10, so it joins
    // C3 in the second.
    sequence.addToPassword(text.substr(i, end - i));
    i = end;
  }
  return sequence;
}

UnlockSequence UnlockSequence::unreadable() {
  UnlockSequence sequence;
  sequence.availability_ = Availability::unreadable;
  return sequence;
}

void UnlockSequence::addToPassword(std::string key) {
  passwordKeys_.push_back(std::move(key));
  passwordMatches_.push_back(0);
}

void UnlockSequence::clearMatches() { std::fill(passwordMatches_.begin(), passwordMatches_.end(), 0); }

bool UnlockSequence::isComplete() const {
  // A flag is set to 1, not counted up, so a position matched twice still adds one.
  return std::accumulate(passwordMatches_.begin(), passwordMatches_.end(), std::size_t{0}) ==
         passwordKeys_.size();
}

std::string UnlockSequence::joined() const {
  std::string text;
  for (const auto& key : passwordKeys_) text += key;
  return text;
}

}  // namespace sg
