#pragma once
#include <cstdint>

namespace tudo::platform {

// The colour table a fresh mode-13h screen starts with: the sixteen text
// colours, a grey ramp, three rings of 24 hues at falling brightness, and
// eight blacks. 768 bytes, red, green, blue per entry.
void DefaultPalette(uint8_t* dac);

}  // namespace tudo::platform
