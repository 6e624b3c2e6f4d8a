// Screen shots as 8-bit indexed PNG files: the pixel values are the screen's
// colour indexes and the palette is the colour table (DAC).
#pragma once
#include <cstdint>
#include <vector>

namespace tudo::platform {

// `dac` holds red, green, blue per entry, six bits each.
std::vector<uint8_t> EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* dac);

// A shot of a 320x200 screen; Failure naming the file when it cannot be
// written.
void WriteShot(const char* hostPath, const uint8_t* screen, const uint8_t* dac);

}  // namespace tudo::platform
