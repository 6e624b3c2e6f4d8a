// The 256 colours of one launcher picture or animation. The entries that
// the launcher draws over it by index (the menu, the pointer, the text)
// are fixed; the others are fitted to what is painted.
#pragma once
#include <array>
#include <vector>

#include "content/builder/indexed_picture.h"
#include "content/builder/painting.h"

namespace mkgame {

struct ColourTable {
    ColourBytes colours{};
    std::array<bool, 256> fixed{};
};

// Sets entry `index` for good; 8-bit components, kept to the DAC's 6 bits.
void FixColour(ColourTable& table, int index, const Rgb& colour);
// The free entries get the colours that serve the paintings best (median
// cut over all their pixels at the DAC's precision).
void FitColours(ColourTable& table, const std::vector<const RgbCanvas*>& paintings);
// Each pixel takes the nearest colour of the table after an 8 x 8 ordered
// dither of `spread` (0..255 units): still areas stay still from one
// animation frame to the next.
IndexedPicture MapColours(const RgbCanvas& painting, const ColourTable& table, double spread);

// An 8-bit component that the DAC's 6 bits show exactly (0..63 spread over 0..255).
uint8_t DacExact(double component);

}  // namespace mkgame
