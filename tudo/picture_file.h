// The two forms the game's pictures travel in, with no screen behind them,
// so the programs that show pictures and the builder that writes them keep
// to one rule.
//
// A picture: a width field of 8 x the width, the height, then the pixels
// row by row, one byte each (16-bit fields, low byte first).
// A memory-image file: FDh, a segment, an offset and the byte count of the
// block (16-bit each, low byte first), then the block.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tudo {

constexpr size_t kPictureHeaderBytes = 4;
constexpr uint16_t PictureWidthField(int width) { return uint16_t(width * 8); }
constexpr int PictureWidthOfField(uint16_t field) { return field / 8; }

// The picture form of `pixels`, which hold width x height bytes.
std::vector<uint8_t> PictureData(int width, int height, const std::vector<uint8_t>& pixels);

constexpr uint8_t kMemoryImageMark = 0xFD;
constexpr size_t kMemoryImageHeaderBytes = 7;
constexpr size_t kMaxMemoryImageBytes = 0xFFFF;  // what the 16-bit count can say

// The file of one block, loaded at the screen's segment A000h, offset 0.
// Fatal for a block beyond the count's reach.
std::vector<uint8_t> MemoryImage(const std::vector<uint8_t>& block);

// The block of a memory-image file's bytes: exactly the byte count its
// header gives. Fatal naming the file for a wrong first byte or a file
// shorter than its header says.
std::vector<uint8_t> MemoryImageBlock(const std::string& fileName, const std::vector<uint8_t>& bytes);
// The same, read from the file; Fatal for a missing one too.
std::vector<uint8_t> ReadMemoryImage(const std::string& fileName);

}  // namespace tudo
