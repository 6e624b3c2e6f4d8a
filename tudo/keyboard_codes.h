#pragma once
#include "tudo/platform/scan_codes.h"

namespace tudo {

// The character a US keyboard types for a PC scan code (0 for none).
using platform::ScanCodeCharacter;

}  // namespace tudo
