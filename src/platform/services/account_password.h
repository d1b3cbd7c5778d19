// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

namespace sg {

struct AccountPasswordAnswer {
  enum class Verdict { accepted, refused, error };
  Verdict verdict = Verdict::refused;
  // The system's own words for an error; never the text that was checked.
  std::string error;
};

// Checks a text as the password of the account that runs us, away from the
// main loop: a check may take seconds. The answer comes on the main loop,
// never from inside check(). One check at a time.
class AccountPassword {
 public:
  virtual ~AccountPassword() = default;
  // The text is handed on before check() returns and kept nowhere of ours,
  // so the caller can clear its own copy at once.
  virtual void check(const std::string& text, std::function<void(const AccountPasswordAnswer&)> done) = 0;
  // Drops the check under way, if any: its answer never comes.
  virtual void cancel() = 0;
};

}  // namespace sg
