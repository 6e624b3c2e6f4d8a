#pragma once
#include <cstdint>

namespace tudo {

// The character a US keyboard types for a PC scan code (0 for none).
uint8_t ScanCodeCharacter(int scanCode);

}  // namespace tudo
