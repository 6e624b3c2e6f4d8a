// What the host has to give, for the programs that report memory the way
// the DOS machine did.
#pragma once
#include <cstdint>

namespace tudo {

// The memory the host could give a program now, in bytes; 0 when it cannot
// say.
int64_t FreeHostMemory();

}  // namespace tudo
