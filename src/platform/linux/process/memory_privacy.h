// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace sg {

// From the first lock on, the process is not dumpable: it leaves no core
// file, and another process of the user cannot read its memory through
// ptrace or /proc, where a typed password may have been. It stays so: what
// was typed may linger in memory that has been given back (the keys as they
// came, the allocator's leftovers), which no wipe can reach.
void keepMemoryPrivate();

}  // namespace sg
