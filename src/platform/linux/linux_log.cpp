#include "platform/linux/linux_log.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>

namespace sg {

LinuxLog::LinuxLog() {
  static std::once_flag opened;
  std::call_once(opened, [] { openlog("stillgate", LOG_PID, LOG_USER); });
}

void LinuxLog::log(const std::string& line) {
  // Always through "%s": a logged text must never act as a format.
  syslog(LOG_NOTICE, "%s", line.c_str());
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

}  // namespace sg
