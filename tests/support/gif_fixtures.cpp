/*
 * Builds GIF files byte by byte for decoder tests. EncodeGif writes the header and colour tables,
 * then for each image either the caller's raw data or the pixels, put in stored row order and run
 * through LzwEncode. Codes of varying width pass through BitWriter, which packs them into bytes,
 * and SubBlocks then cuts those into length-prefixed pieces. PackCodes takes the same last two
 * steps for code streams made by hand, with no check that the codes make sense.
 */
#include "tests/support/gif_fixtures.h"

#include <stdexcept>
#include <unordered_map>

namespace testing_support {
namespace {

constexpr int kMaxCodes = 4096;

struct BitWriter {
    std::vector<uint8_t> bytes;
    uint32_t accumulator = 0;
    int bits = 0;

    // Adds a code above the bits still waiting and writes out each full byte. Code 256 at width 9
    // writes 00h and leaves a single 1 bit; code 5 at width 9 then writes 0Bh and leaves two bits.
    // The code is not masked, so it must fit its width.
    void Put(int code, int width) {
        accumulator |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(uint8_t(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        // The last partial byte is filled up with zero bits.
        if (bits > 0) bytes.push_back(uint8_t(accumulator & 0xFF));
        accumulator = 0;
        bits = 0;
        return bytes;
    }
};

std::vector<uint8_t> SubBlocks(const std::vector<uint8_t>& data, int subBlockSize) {
    if (subBlockSize < 1 || subBlockSize > 255) throw std::invalid_argument("sub-block size");
    std::vector<uint8_t> out;
    // With a size of 255, 300 bytes become a block of 255, a block of 45 and the closing zero.
    // Empty data gives the closing zero alone.
    for (size_t at = 0; at < data.size(); at += subBlockSize) {
        size_t n = std::min(data.size() - at, size_t(subBlockSize));
        out.push_back(uint8_t(n));
        out.insert(out.end(), data.begin() + at, data.begin() + at + n);
    }
    out.push_back(0);
    return out;
}

void Word(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

// The packed-byte size field of a colour table: 2^(field + 1) colours.
int TableSizeField(const std::vector<uint8_t>& colours) {
    size_t count = colours.size() / 3;
    // 768 bytes are 256 colours, and 2 << 7 is 256, so the field is 7.
    for (int field = 0; field < 8; ++field)
        if (size_t(2) << field == count) return field;
    throw std::invalid_argument("a colour table must hold 2, 4, ... or 256 colours");
}

}  // namespace

// Greedy LZW: the prefix grows while the table knows it, and is emitted at the first pixel that
// breaks the match. With code size 8, the pixels 7 7 7 give the codes 256 (clear), 7, 258 and 257
// (end), since 258 was defined as "7 7" when the first 7 was emitted.
LzwResult LzwEncode(const std::vector<uint8_t>& pixels, const LzwOptions& o) {
    const int m = o.minCodeSize;
    const int clear = 1 << m, end = clear + 1, firstFree = clear + 2;
    BitWriter w;
    LzwResult result;
    std::unordered_map<uint32_t, int> table;  // prefix code << 8 | pixel -> code
    int next = firstFree, width = m + 1, fullCodes = 0;

    auto reset = [&] {
        table.clear();
        next = firstFree;
        width = m + 1;
        fullCodes = 0;
    };
    // The encoder's table runs one entry ahead of the decoder's, so the code
    // width grows once `next` passes 2^width.
    auto emit = [&](int code, int prefixForEntry, int pixel) {
        bool full = next >= kMaxCodes;
        w.Put(code, width);
        if (full) {
            ++result.codesWithFullTable;
            ++fullCodes;
        } else {
            if (prefixForEntry >= 0) table[uint32_t(prefixForEntry) << 8 | pixel] = next;
            ++next;
            // With code size 8, next starts at 258 and width at 9. The 255th code after a clear
            // brings next to 513, so the code after it takes 10 bits. Width stops at 12, the limit
            // of the format.
            if (next > (1 << width) && width < 12) ++width;
        }
        if (next >= kMaxCodes && o.fullTableCodes >= 0 && fullCodes >= o.fullTableCodes) {
            // The clear code goes out at the old width, because the decoder narrows its width only
            // after reading it.
            w.Put(clear, width);
            reset();
        }
    };

    if (o.leadingClear) w.Put(clear, width);
    int prefix = -1;
    for (uint8_t p : pixels) {
        // Values from clear upwards would be mistaken for the clear code, the end code or table
        // entries.
        if (p >= clear) throw std::invalid_argument("pixel beyond the code size");
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        auto found = table.find(uint32_t(prefix) << 8 | p);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix, prefix, p);
        prefix = p;
    }
    // No pixel follows, so no entry is stored, but next still advances. The decoder adds an entry
    // on this code too, and the end code must have the width it then expects.
    if (prefix >= 0) emit(prefix, -1, 0);
    w.Put(end, width);
    result.subBlocks = SubBlocks(w.Finish(), o.subBlockSize);
    return result;
}

std::vector<uint8_t> PackCodes(const std::vector<std::pair<int, int>>& codes, int subBlockSize) {
    BitWriter w;
    for (auto [code, width] : codes) w.Put(code, width);
    return SubBlocks(w.Finish(), subBlockSize);
}

std::vector<int> InterlacedRowOrder(int height) {
    std::vector<int> rows;
    // For a height of 10 the four passes give 0 8, then 4, then 2 6, then 1 3 5 7 9.
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = start[pass]; r < height; r += step[pass]) rows.push_back(r);
    return rows;
}

std::vector<uint8_t> EncodeGif(const GifFile& file) {
    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '9', 'a'};
    Word(out, file.screenWidth);
    Word(out, file.screenHeight);
    if (file.globalColours.empty()) {
        out.push_back(0x70);
    } else {
        // The top bit announces a global colour table and the low three bits give its size, so 256
        // colours make F7h. The 70h above leaves that top bit clear.
        out.push_back(uint8_t(0xF0 | TableSizeField(file.globalColours)));
    }
    out.push_back(0);  // background
    out.push_back(0);  // aspect
    out.insert(out.end(), file.globalColours.begin(), file.globalColours.end());

    for (const GifImage& image : file.images) {
        out.insert(out.end(), image.before.begin(), image.before.end());
        out.push_back(0x2C);
        Word(out, image.left);
        Word(out, image.top);
        Word(out, image.width);
        Word(out, image.height);
        uint8_t packed = image.interlaced ? 0x40 : 0;
        if (!image.localColours.empty()) packed |= uint8_t(0x80 | TableSizeField(image.localColours));
        out.push_back(packed);
        out.insert(out.end(), image.localColours.begin(), image.localColours.end());
        out.push_back(uint8_t(image.lzw.minCodeSize));
        // Raw data goes out as it stands and must bring its own sub-block lengths and closing
        // zero. The pixels are then neither checked nor encoded.
        if (!image.rawData.empty()) {
            out.insert(out.end(), image.rawData.begin(), image.rawData.end());
            continue;
        }
        if (image.pixels.size() != size_t(image.width) * image.height)
            throw std::invalid_argument("image pixels do not match its size");
        std::vector<uint8_t> stored;
        if (image.interlaced) {
            // The pixels are given as shown, so whole rows are rearranged here before encoding.
            for (int r : InterlacedRowOrder(image.height))
                stored.insert(stored.end(), image.pixels.begin() + size_t(r) * image.width,
                              image.pixels.begin() + size_t(r + 1) * image.width);
        } else {
            stored = image.pixels;
        }
        std::vector<uint8_t> data = LzwEncode(stored, image.lzw).subBlocks;
        out.insert(out.end(), data.begin(), data.end());
    }
    if (file.trailer) out.push_back(0x3B);
    return out;
}

std::vector<uint8_t> TestColours(int count, int seed) {
    std::vector<uint8_t> colours;
    for (int i = 0; i < count; ++i) {
        // The sums wrap at 256. With seed 0, entry 0 is 3, 255, 100 and entry 1 is 10, 250, 113.
        colours.push_back(uint8_t(i * 7 + seed * 31 + 3));
        colours.push_back(uint8_t(255 - i * 5 - seed * 17));
        colours.push_back(uint8_t(i * 13 + seed * 59 + 100));
    }
    return colours;
}

std::vector<uint8_t> ExtensionBlock(uint8_t label, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> out = {0x21, label};
    std::vector<uint8_t> blocks = SubBlocks(data, 255);
    if (data.empty()) blocks = {0};
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

}  // namespace testing_support
