/*
 * Asks the platform layer anew on each call and caches nothing.
 */
#include "tudo/memory.h"

#include "tudo/platform/host_memory.h"

namespace tudo {

int64_t FreeHostMemory() { return platform::HostFreeMemory(); }

}  // namespace tudo
