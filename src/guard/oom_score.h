// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The OOM killer should take anything before a process that keeps the
// screen locked. Both stillgate and its guard lower their own score.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace sg::guard {

inline bool writeOomScore(int score) {
  const int file = open("/proc/self/oom_score_adj", O_WRONLY | O_CLOEXEC);
  if (file < 0) return false;
  const std::string text = std::to_string(score);
  const bool written = write(file, text.data(), text.size()) == ssize_t(text.size());
  close(file);
  return written;
}

// Without privilege the kernel refuses a score below a floor it does not
// show; a search finds it.
inline void lowerOomScore() {
  if (writeOomScore(-1000)) return;
  FILE* file = std::fopen("/proc/self/oom_score_adj", "re");
  int allowed = 0;
  const bool read = file && std::fscanf(file, "%d", &allowed) == 1;
  if (file) std::fclose(file);
  if (!read) return;
  int refused = -1000;
  while (allowed - refused > 1) {
    const int middle = refused + (allowed - refused) / 2;
    (writeOomScore(middle) ? allowed : refused) = middle;
  }
}

}  // namespace sg::guard
