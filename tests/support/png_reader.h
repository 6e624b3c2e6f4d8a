// Reads back the indexed PNG files the machine writes for `shot`.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;   // colour indexes, row by row
    std::vector<uint8_t> palette;  // 768 bytes, 8-bit red, green, blue
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Throws std::runtime_error for anything but an 8-bit, non-interlaced,
// indexed PNG with unfiltered rows (the form the machine writes).
IndexedImage ReadIndexedPng(const std::string& path);

}  // namespace testing_support
