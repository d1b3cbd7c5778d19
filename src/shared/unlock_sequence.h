// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace sg {

// The unlock sequence, one key per character, and which of its positions
// the current attempt has matched. The two lists always have one length.
class UnlockSequence {
 public:
  // Whether the user has a sequence at all. Only a chosen one, the empty
  // one that "Continue" gives included, may lock.
  enum class Availability {
    chosen,
    notChosen,   // a first run, before the setup window's Save
    unreadable,  // stored, but it could not be read
  };

  // None chosen yet: never the empty sequence, which any key completes.
  UnlockSequence() = default;
  explicit UnlockSequence(std::vector<std::string> keys);
  // One key per character of a UTF-8 text.
  static UnlockSequence fromText(const std::string& text);
  // A stored sequence that could not be read; like one not chosen, it is
  // never the empty sequence.
  static UnlockSequence unreadable();
  Availability availability() const { return availability_; }
  bool isChosen() const { return availability_ == Availability::chosen; }

  const std::vector<std::string>& passwordKeys() const { return passwordKeys_; }
  const std::vector<int>& passwordMatches() const { return passwordMatches_; }
  std::size_t size() const { return passwordKeys_.size(); }

  void addToPassword(std::string key);

  void setMatched(std::size_t position) { passwordMatches_.at(position) = 1; }
  void clearMatches();
  bool isComplete() const;
  // The keys joined, as the password is typed into a field.
  std::string joined() const;

 private:
  std::vector<std::string> passwordKeys_;
  std::vector<int> passwordMatches_;
  Availability availability_ = Availability::notChosen;
};

}  // namespace sg
