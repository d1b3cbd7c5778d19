// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/process/memory_privacy.h"

#include <sys/prctl.h>

namespace sg {

void keepMemoryPrivate() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace sg
