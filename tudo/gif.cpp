#include "tudo/gif.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/video.h"

namespace tudo {
namespace {

constexpr int kMaxCodes = 4096;  // codes of at most 12 bits
constexpr int kMaxCodeSize = 12;

// The file as the decoder takes it, byte by byte; past its end there is
// nothing more to take, and `overran` tells that a read came up empty.
struct GifStream {
    std::vector<uint8_t> bytes;
    size_t pos = 0;
    bool overran = false;

    bool AtEnd() const { return pos >= bytes.size(); }
    uint8_t Byte() {
        if (AtEnd()) {
            overran = true;
            return 0;
        }
        return bytes[pos++];
    }
    int32_t Word() {
        int32_t low = Byte();
        return low | Byte() << 8;
    }
    void Skip(size_t n) { pos = std::min(bytes.size(), pos + n); }
};

// Everything one call works with; made at the start of the call and gone at
// its end, so no memory stays taken between pictures.
struct GifDecoder {
    GifStream in;
    uint8_t* screen = nullptr;
    bool firstImageDone = false;

    int colourCount = 0;
    bool colourTablePresent = false;
    uint8_t colours[768] = {};

    // Positions are unsigned 16-bit in the file; sums of them need more.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool interlaced = false;
    int pass = 0, rowStep = 8;
    int32_t x = 0, y = 0, rowBase = 0;

    int clearCode = 0, endCode = 0, firstFree = 0, nextCode = 0;
    int startCodeSize = 0, codeSize = 0, startMask = 0, mask = 0;

    // A code's string is its prefix code's string and then its suffix;
    // `length` and `first` let the whole string be written at once, from
    // its end backwards.
    struct Code {
        uint16_t prefix, length;
        uint8_t suffix, first;
    };
    Code codes[kMaxCodes] = {};
    uint8_t stack[kMaxCodes + 1] = {};
};

// Scanning back from the end, a "\" (or a drive's ":") before any "." means
// the last part of the name has no extension.
std::string GifFileName(const std::string& name) {
    for (size_t i = name.size(); i-- > 0;) {
        char c = name[i];
        if (c == '.') return name;
        if (c == '\\' || c == '/' || c == ':') break;
    }
    return name + ".GIF";
}

void ReadColourTable(GifDecoder& d, uint8_t packed) {
    d.colourCount = 2 << (packed & 7);
    for (int i = 0; i < 3 * d.colourCount; ++i) d.colours[i] = d.in.Byte();
}

// The DAC keeps 6 bits of each of the file's 8-bit components.
void WriteColourTable(const GifDecoder& d) {
    for (int i = 0; i < d.colourCount; ++i) {
        const uint8_t* c = &d.colours[3 * i];
        WriteDacEntry(i, PaletteEntry{int16_t(c[0] / 4), int16_t(c[1] / 4), int16_t(c[2] / 4)});
    }
}

// Reads the next sub-block of the image data into blockPos..blockEnd,
// places in the file's bytes.
// False once the data has ended: a zero-length sub-block or the end of the
// file. A sub-block is read only when its first byte is needed, so after the
// end code the file goes on right past the sub-block that held it.
bool NextDataBlock(GifStream& in, size_t& blockPos, size_t& blockEnd) {
    if (in.AtEnd()) return false;
    const size_t size = in.Byte();
    const size_t got = std::min(size, in.bytes.size() - in.pos);
    blockPos = in.pos;
    blockEnd = in.pos + got;
    in.pos += got;
    return got > 0;
}

void NextRow(GifDecoder& d) {
    if (!d.interlaced) {
        ++d.y;
    } else {
        // Pass 0 takes every 8th row from the top, pass 1 every 8th from
        // row 4, pass 2 every 4th from row 2, pass 3 the odd rows. A pass
        // that has no rows in a low image is passed over.
        static constexpr int kPassStart[4] = {0, 4, 2, 1};
        static constexpr int kPassStep[4] = {8, 8, 4, 2};
        d.y += d.rowStep;
        while (d.y >= d.bottom && d.pass < 3) {
            ++d.pass;
            d.y = d.top + kPassStart[d.pass];
            d.rowStep = kPassStep[d.pass];
        }
    }
    // The rows past the image's last are all dropped alike, so the count
    // stops there however long the stream goes on.
    if (d.y > d.bottom) d.y = d.bottom;
    d.x = d.left;
    d.rowBase = d.y * kScreenWidth;
}

// Puts `n` decoded pixels at the current place, a row's part at a time.
// Pixels beyond the screen's edges (or past the image's own rows, when a
// stream holds more than it should) are dropped; nothing wraps. Once the
// last row is done no later pixel can show.
void PutPixels(GifDecoder& d, const uint8_t* pixels, int n) {
    while (n > 0) {
        if (d.y >= d.bottom) return;
        // An image no pixel wide still takes a row for each pixel.
        const int part = d.right > d.x ? std::min<int32_t>(n, d.right - d.x) : 1;
        if (d.y < kScreenHeight) {
            const int32_t end = std::min<int32_t>({d.x + part, d.right, kScreenWidth});
            if (end > d.x) std::memcpy(d.screen + d.rowBase + d.x, pixels, size_t(end - d.x));
        }
        pixels += part;
        n -= part;
        d.x += part;
        if (d.x >= d.right) NextRow(d);
    }
}

// Decodes until the end code. False when the stream is bad, which ends the
// whole call; an image whose data simply runs out ends there. The state the
// loop changes on every code is held in locals, written back to `d` only
// around a change of row.
bool DecodeImage(GifDecoder& d) {
    GifDecoder::Code* const codes = d.codes;
    const int firstFree = d.firstFree, clearCode = d.clearCode, endCode = d.endCode;
    const int32_t right = d.right;
    for (int c = 0; c < firstFree; ++c) codes[c] = {0, 1, uint8_t(c), uint8_t(c)};
    uint8_t* const stackEnd = d.stack + kMaxCodes + 1;
    const uint8_t* const data = d.in.bytes.data();

    uint32_t bits = 0;  // bits of the data not yet taken, the lowest first
    int bitsIn = 0;
    size_t blockPos = 0, blockEnd = 0;  // the sub-block being read
    int codeSize = d.codeSize, mask = d.mask, nextCode = d.nextCode, lastCode = -1;
    // Where the current row's pixels go and how far a string may run in it
    // and still land whole on the screen (-1: the row does not show).
    uint8_t* row = nullptr;
    int32_t x = d.x, rowLimit = -1;
    auto rowChanged = [&] {
        x = d.x;
        row = d.screen + d.rowBase;
        rowLimit = d.y < d.bottom && d.y < kScreenHeight ? std::min<int32_t>(d.right, kScreenWidth) : -1;
    };
    rowChanged();

    for (;;) {
        // The next code, low bits first; the data ending before it is whole
        // ends the image.
        while (bitsIn < codeSize) {
            if (blockPos >= blockEnd && !NextDataBlock(d.in, blockPos, blockEnd)) return true;
            // Bytes of the sub-block already read may be taken ahead.
            do {
                bits |= uint32_t(data[blockPos++]) << bitsIn;
                bitsIn += 8;
            } while (bitsIn <= 24 && blockPos < blockEnd);
        }
        const int code = int(bits & uint32_t(mask));
        bits >>= codeSize;
        bitsIn -= codeSize;

        if (code == endCode) return true;
        if (code == clearCode) {
            nextCode = firstFree;
            codeSize = d.startCodeSize;
            mask = d.startMask;
            lastCode = -1;
            continue;
        }
        if (lastCode < 0) {
            // The first code after a clear (or at the start of the data,
            // for an encoder that sends no clear first) is one pixel.
            if (code >= firstFree) return false;
            lastCode = code;
            const uint8_t pixel = uint8_t(code);
            d.x = x;
            PutPixels(d, &pixel, 1);
            rowChanged();
            continue;
        }
        if (code > nextCode) return false;
        // A code not yet defined is the last string again and its first pixel.
        const bool repeat = code == nextCode;
        const int current = repeat ? lastCode : code;
        const int n = codes[current].length + (repeat ? 1 : 0);
        const uint8_t firstPixel = codes[current].first;
        if (x + n <= rowLimit) {
            // The whole string lands on the screen in this row.
            uint8_t* to = row + x + n;
            if (repeat) *--to = firstPixel;
            for (int c = current; c >= firstFree; c = codes[c].prefix) *--to = codes[c].suffix;
            *--to = firstPixel;
            x += n;
            if (x >= right) {
                d.x = x;
                NextRow(d);
                rowChanged();
            }
        } else if (d.y < d.bottom) {
            uint8_t* to = stackEnd;
            if (repeat) *--to = firstPixel;
            for (int c = current; c >= firstFree; c = codes[c].prefix) *--to = codes[c].suffix;
            *--to = firstPixel;
            d.x = x;
            PutPixels(d, to, n);
            rowChanged();
        }
        // Once 4096 codes are defined the table stays as it is, at 12 bits,
        // until the encoder sends a clear.
        if (nextCode < kMaxCodes) {
            const GifDecoder::Code& last = codes[lastCode];
            codes[nextCode] = {uint16_t(lastCode), uint16_t(last.length + 1), firstPixel, last.first};
            ++nextCode;
            if (nextCode > mask && codeSize < kMaxCodeSize) {
                ++codeSize;
                mask = mask * 2 + 1;
            }
        }
        lastCode = code;
    }
}

// False when the call must end: a bad stream, or a file that ends before the
// image's data begins.
bool ReadImage(GifDecoder& d) {
    GifStream& in = d.in;
    d.left = in.Word();
    d.top = in.Word();
    d.right = d.left + in.Word();
    d.bottom = d.top + in.Word();
    uint8_t packed = in.Byte();
    if (packed & 0x80) {
        ReadColourTable(d, packed);
        d.colourTablePresent = true;
    }
    d.interlaced = (packed & 0x40) != 0;
    d.pass = 0;
    d.rowStep = 8;
    int minCodeSize = in.Byte();
    if (in.overran || minCodeSize >= kMaxCodeSize) return false;

    d.clearCode = 1 << minCodeSize;
    d.endCode = d.clearCode + 1;
    d.firstFree = d.clearCode + 2;
    d.nextCode = d.firstFree;
    d.startCodeSize = d.codeSize = minCodeSize + 1;
    d.startMask = d.mask = (1 << d.codeSize) - 1;
    d.x = d.left;
    d.y = d.top;
    d.rowBase = d.y * kScreenWidth;

    if (!d.firstImageDone) SetMode13h();
    d.screen = ScreenMemory();
    if (d.colourTablePresent) WriteColourTable(d);
    d.firstImageDone = true;
    return DecodeImage(d);
}

void SkipExtension(GifStream& in) {
    in.Byte();  // the label
    for (;;) {
        int size = in.Byte();
        if (size == 0 || in.AtEnd()) return;
        in.Skip(size);
    }
}

}  // namespace

void ShowGif(const std::string& fileName) {
    std::string name = GifFileName(fileName);
    if (!FileExists(name)) Fatal("picture " + name + " not found");
    auto d = std::make_unique<GifDecoder>();
    GifStream& in = d->in;
    in.bytes = ReadFileBytes(name);

    in.Skip(6 + 2 + 2);  // signature, screen width and height
    uint8_t packed = in.Byte();
    in.Skip(2);  // background colour, aspect
    if (packed & 0x80) {
        ReadColourTable(*d, packed);
        // A table cut short by the end of the file is never shown.
        d->colourTablePresent = !in.overran;
    }

    while (!in.AtEnd()) {
        uint8_t introducer = in.Byte();
        if (introducer == 0x00) continue;
        if (introducer == 0x2C) {
            if (!ReadImage(*d)) return;
        } else if (introducer == 0x21) {
            SkipExtension(in);
        } else {
            return;  // the trailer, or bytes that begin no block
        }
    }
}

}  // namespace tudo
