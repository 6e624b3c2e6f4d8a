/*
 * Builds a whole PNG in memory, then writes it out in one go. IndexedPng puts the signature first
 * and adds the header, palette, packed pixels and end mark through PutChunk, in the order the
 * format demands.
 */
#include "content/builder/png_writer.h"

#include <zlib.h>

#include <fstream>

#include "content/builder/source_file.h"

namespace mkgame {

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data: the header's 13 bytes
// give a length of 13 and a checksum over 17. `type` must have four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

std::vector<uint8_t> IndexedPng(int width, int height, const std::vector<uint8_t>& pixels,
                                const std::vector<PngColour>& palette) {
    // The exact pixel count matters because the row copies below rely on it.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height) || palette.empty() ||
        palette.size() > 256)
        throw SourceError("a PNG picture needs width x height pixels and 1..256 colours");
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, deflate, no filter, not interlaced
    PutChunk(png, "IHDR", header);
    std::vector<uint8_t> colours;
    for (const PngColour& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
    PutChunk(png, "PLTE", colours);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(width + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // A picture 3 wide and 2 high thus packs 8 bytes, not 6.
        raw.push_back(0);  // each row unfiltered
        raw.insert(raw.end(), pixels.begin() + ptrdiff_t(y) * width, pixels.begin() + ptrdiff_t(y + 1) * width);
    }
    // Room for the worst case; compress2 then sets packedSize to the bytes really used, and the
    // resize drops the rest.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK)
        throw SourceError("the PNG picture could not be compressed");
    packed.resize(packedSize);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

void WriteIndexedPng(const std::string& hostPath, int width, int height, const std::vector<uint8_t>& pixels,
                     const std::vector<PngColour>& palette) {
    // Encoded before the file is opened, so a refused picture leaves an existing file untouched.
    std::vector<uint8_t> png = IndexedPng(width, height, pixels, palette);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, as well as a failed open.
    out.close();
    if (!out) throw SourceError("cannot write " + hostPath);
}

}  // namespace mkgame
