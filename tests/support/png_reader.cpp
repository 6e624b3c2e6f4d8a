/*
 * Walks a PNG's chunks, checks each CRC, and keeps the size, the palette and the packed data. Only
 * after the last chunk is the data unpacked and the rows copied out without their filter bytes.
 */
#include "tests/support/png_reader.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {
namespace {

// PNG numbers have the high byte first: 00 00 01 40 is 320. The caller makes sure four bytes are
// there.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

}  // namespace

IndexedImage ReadIndexedPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no shot " + path);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 8 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') throw std::runtime_error("not a PNG: " + path);
    IndexedImage image;
    std::vector<uint8_t> packed;
    // Starts behind the 8-byte signature; 12 bytes are the length, type and CRC of a chunk without
    // data.
    for (size_t at = 8; at + 12 <= b.size();) {
        uint32_t length = U32(b, at);
        std::string type(b.begin() + at + 4, b.begin() + at + 8);
        size_t data = at + 8;
        if (data + length + 4 > b.size()) throw std::runtime_error("truncated PNG " + path);
        // The CRC covers the type and the data, not the length, hence the extra 4.
        uint32_t crc = uint32_t(crc32(0, b.data() + at + 4, length + 4));
        if (crc != U32(b, data + length)) throw std::runtime_error("bad CRC in " + path);
        if (type == "IHDR") {
            image.width = int(U32(b, data));
            image.height = int(U32(b, data + 4));
            if (b[data + 8] != 8 || b[data + 9] != 3 || b[data + 12] != 0)
                throw std::runtime_error("not 8-bit indexed non-interlaced: " + path);
        } else if (type == "PLTE") {
            image.palette.assign(b.begin() + data, b.begin() + data + length);
        } else if (type == "IDAT") {
            // Several IDAT chunks form one zlib stream, so they are joined before unpacking.
            packed.insert(packed.end(), b.begin() + data, b.begin() + data + length);
        }
        at = data + length + 4;
    }
    // Each row has a filter byte in front: 320 by 200 needs 321 * 200 = 64200 bytes.
    std::vector<uint8_t> raw(size_t(image.width + 1) * image.height);
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), uLong(packed.size())) != Z_OK || rawSize != raw.size())
        throw std::runtime_error("bad image data in " + path);
    for (int y = 0; y < image.height; ++y) {
        size_t row = size_t(y) * (image.width + 1);
        if (raw[row] != 0) throw std::runtime_error("filtered row in " + path);
        image.pixels.insert(image.pixels.end(), raw.begin() + row + 1, raw.begin() + row + 1 + image.width);
    }
    return image;
}

}  // namespace testing_support
