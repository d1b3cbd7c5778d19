#pragma once

#include <string>
#include <vector>

namespace sg {

// The unlock sequence, one key per character, and which of its positions
// the current attempt has matched. The two lists always have one length.
class UnlockSequence {
 public:
  UnlockSequence() = default;
  explicit UnlockSequence(std::vector<std::string> keys);
  // One key per character of a UTF-8 text.
  static UnlockSequence fromText(const std::string& text);
  // A stored sequence that could not be read: never the empty sequence,
  // which any key completes. No lock is made with it.
  static UnlockSequence unreadable();
  bool isUnreadable() const { return unreadable_; }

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
  bool unreadable_ = false;
};

}  // namespace sg
