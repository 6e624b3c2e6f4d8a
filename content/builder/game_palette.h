// The game palette of content/palette/paleta.txt. Besides paleta.pal it
// gives the launcher's pictures the colours of the menu, the pointer and
// the credits, which are drawn over them by index.
#pragma once
#include <array>

#include "content/builder/source_file.h"

namespace mkgame {

struct DacColour {
    int red = 0, green = 0, blue = 0;  // 0..63 each, as the DAC takes them
};

std::array<DacColour, 256> ReadGamePalette(const BuildPaths& paths);

}  // namespace mkgame
