// GIF files built in code: our own LZW encoder, with knobs for the odd
// streams other encoders rarely write.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace testing_support {

struct LzwOptions {
    int minCodeSize = 8;
    bool leadingClear = true;   // most encoders start with a clear code
    // Codes written while all 4096 codes are defined before the encoder
    // clears: 0 clears at once (the usual), -1 never clears.
    int fullTableCodes = 0;
    int subBlockSize = 255;
};

struct LzwResult {
    std::vector<uint8_t> subBlocks;  // data sub-blocks and the zero-length one that ends them
    int codesWithFullTable = 0;      // how many codes were written while the table was full
};

LzwResult LzwEncode(const std::vector<uint8_t>& pixels, const LzwOptions& options);

// Codes given as (value, bit width), packed low bits first into sub-blocks
// and ended by a zero-length sub-block.
std::vector<uint8_t> PackCodes(const std::vector<std::pair<int, int>>& codes, int subBlockSize = 255);

// The rows of an interlaced image in the order the file stores them.
std::vector<int> InterlacedRowOrder(int height);

struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> pixels;        // as shown, row by row from the top
    std::vector<uint8_t> localColours;  // 3 bytes a colour, 2..256 colours; empty for none
    bool interlaced = false;
    LzwOptions lzw;
    // When not empty: written after the code size byte instead of the
    // encoded pixels (hand-made code streams).
    std::vector<uint8_t> rawData;
    // Bytes written before this image's descriptor (extensions, stray zeros).
    std::vector<uint8_t> before;
};

struct GifFile {
    int screenWidth = 320, screenHeight = 200;
    std::vector<uint8_t> globalColours;  // empty for none
    std::vector<GifImage> images;
    bool trailer = true;
};

std::vector<uint8_t> EncodeGif(const GifFile& file);

// A colour table of `count` colours, 3 bytes each, from a simple formula so
// that neighbouring entries differ in every component.
std::vector<uint8_t> TestColours(int count, int seed = 0);

// An extension block (label and one data sub-block).
std::vector<uint8_t> ExtensionBlock(uint8_t label, const std::vector<uint8_t>& data);

}  // namespace testing_support
