// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/statvfs.h>

#include <cstdio>
#include <cstdlib>

namespace sg::fuzz {

// A check that failed: a finding, which libFuzzer keeps as a crash.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// Temporary homes in memory, where the machine has it and lets programs
// run from it: on a busy disk the fsync of a settings file's write can take
// longer than a run may.
inline void homesInMemory() {
  static const bool inMemory = [] {
    struct statvfs memory {};
    return ::statvfs("/dev/shm", &memory) == 0 && (memory.f_flag & ST_NOEXEC) == 0 &&
           ::setenv("TMPDIR", "/dev/shm", 1) == 0;
  }();
  (void)inMemory;
}

}  // namespace sg::fuzz
