#pragma once
#include <cstdint>

namespace tudo::platform {

// The memory the host could give a program now, in bytes: what the system
// calls available, else its free pages; 0 when it says neither.
int64_t HostFreeMemory();

}  // namespace tudo::platform
