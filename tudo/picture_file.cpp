/*
 * Builds pictures and memory-image files as byte vectors and takes the block back out of such a
 * file. PutWord splits the 16-bit fields by shifting, so the low byte comes first whatever the
 * machine's own byte order, and MemoryImageBlock joins the count the same way.
 */
#include "tudo/picture_file.h"

#include "tudo/fatal.h"
#include "tudo/files.h"

namespace tudo {
namespace {

void PutWord(std::vector<uint8_t>& out, unsigned value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

}  // namespace

std::vector<uint8_t> PictureData(int width, int height, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    out.reserve(kPictureHeaderBytes + pixels.size());
    // A width of 320 is stored as 2560, bytes 00h 0Ah; 8191 is the largest width the field can
    // hold.
    PutWord(out, PictureWidthField(width));
    PutWord(out, uint16_t(height));
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> MemoryImage(const std::vector<uint8_t>& block) {
    if (block.size() > kMaxMemoryImageBytes)
        Fatal("a memory image of " + std::to_string(block.size()) + " bytes does not fit its 16-bit count");
    std::vector<uint8_t> out = {kMemoryImageMark};
    PutWord(out, 0xA000);
    PutWord(out, 0);
    PutWord(out, unsigned(block.size()));
    out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> MemoryImageBlock(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kMemoryImageHeaderBytes || bytes[0] != kMemoryImageMark)
        Fatal(fileName + " is not a memory-image file");
    // The segment and offset in bytes 1 to 4 are ignored. Bytes 04h FAh give 4 + 250 * 256 =
    // 64004, a 320 x 200 picture with its header.
    size_t count = bytes[5] | bytes[6] << 8;
    // The header-size check above keeps this unsigned subtraction from wrapping; bytes beyond the
    // count are accepted and dropped.
    if (bytes.size() - kMemoryImageHeaderBytes < count) Fatal(fileName + " is shorter than its header says");
    return std::vector<uint8_t>(bytes.begin() + long(kMemoryImageHeaderBytes),
                                bytes.begin() + long(kMemoryImageHeaderBytes + count));
}

std::vector<uint8_t> ReadMemoryImage(const std::string& fileName) {
    return MemoryImageBlock(fileName, ReadFileBytes(fileName));
}

}  // namespace tudo
