// Indexed PNG pictures for people to look at (the builder's map drawings):
// 8 bits a pixel, one palette of 8-bit colours, rows unfiltered.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkgame {

struct PngColour {
    uint8_t red = 0, green = 0, blue = 0;
};

// `pixels` holds width x height palette indexes, row by row; `palette`
// holds 1..256 colours.
std::vector<uint8_t> IndexedPng(int width, int height, const std::vector<uint8_t>& pixels,
                                const std::vector<PngColour>& palette);

// The same written to a host file; a SourceError naming it when it cannot be.
void WriteIndexedPng(const std::string& hostPath, int width, int height, const std::vector<uint8_t>& pixels,
                     const std::vector<PngColour>& palette);

}  // namespace mkgame
