/*
 * Builds a PNG in memory and, for WriteShot, puts it in a file. EncodeIndexedPng assembles header,
 * palette and compressed rows in that order, each wrapped by Chunk; callers that choose their own
 * file handling use its bytes directly.
 */
#include "tudo/platform/shot.h"

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tudo/platform/failure.h"

namespace tudo::platform {
namespace {

// Highest byte first, as PNG wants: 320 becomes 0, 0, 1, 64.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

// The checksum covers the type and the data but not the length, hence the separate `body`.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutU32(out, uint32_t(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutU32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

}  // namespace

std::vector<uint8_t> EncodeIndexedPng(const uint8_t* pixels, int width, int height, const uint8_t* dac) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutU32(header, uint32_t(width));
    PutU32(header, uint32_t(height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indexed, not interlaced
    Chunk(png, "IHDR", header);
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) {
        uint8_t c = dac[i] & 63;
        // Repeats the top bits at the bottom so the full range is reached: 63 becomes 255 and 32
        // becomes 130.
        palette[i] = uint8_t(c << 2 | c >> 4);
    }
    Chunk(png, "PLTE", palette);
    std::vector<uint8_t> raw;
    // One extra byte a row for the filter type, so 320x200 takes 64200 bytes.
    raw.reserve(size_t(width + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        raw.insert(raw.end(), pixels + size_t(y) * width, pixels + size_t(y + 1) * width);
    }
    // Room for the worst case; compress2 then stores the real size here.
    uLongf packedSize = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9);
    packed.resize(packedSize);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

void WriteShot(const char* hostPath, const uint8_t* screen, const uint8_t* dac) {
    std::vector<uint8_t> png = EncodeIndexedPng(screen, 320, 200, dac);
    FILE* f = std::fopen(hostPath, "wb");
    if (!f) Fail(std::string("cannot write shot ") + hostPath);
    size_t written = std::fwrite(png.data(), 1, png.size(), f);
    // Buffered bytes may reach the disk only at fclose, so its result counts as well.
    if (std::fclose(f) != 0 || written != png.size()) Fail(std::string("cannot write shot ") + hostPath);
}

}  // namespace tudo::platform
