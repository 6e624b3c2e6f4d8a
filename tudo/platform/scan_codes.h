// PC scan codes (set 1), the numbers the game's keyboard handler reads.
#pragma once
#include <cstdint>

namespace tudo::platform {

// The character a US keyboard types for a scan code (0 for none).
uint8_t ScanCodeCharacter(int scanCode);

}  // namespace tudo::platform
