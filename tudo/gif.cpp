#include "tudo/gif.h"

#include <algorithm>
#include <cstdint>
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
    int bitsIn = 0;
    uint8_t lastByte = 0;
    uint8_t block[256] = {};
    int blockSize = 0, readPos = 1;
    int lastCode = -1, lastPixel = 0;

    std::vector<int16_t> prefix = std::vector<int16_t>(kMaxCodes);
    std::vector<int16_t> suffix = std::vector<int16_t>(kMaxCodes);
    std::vector<int16_t> stack = std::vector<int16_t>(kMaxCodes);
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

// The next byte of the image data, reading the next sub-block when the
// current one is used up. False once the data has ended: a zero-length
// sub-block or the end of the file.
bool NextDataByte(GifDecoder& d) {
    if (d.readPos > d.blockSize) {
        if (d.in.AtEnd()) return false;
        int size = d.in.Byte();
        int got = 0;
        while (got < size && !d.in.AtEnd()) d.block[got++] = d.in.Byte();
        d.blockSize = got;
        d.readPos = 1;
        if (got == 0) return false;
    }
    d.lastByte = d.block[d.readPos - 1];
    ++d.readPos;
    return true;
}

// The next code, low bits first; -1 when the data ends before it is whole.
int GetCode(GifDecoder& d) {
    // The bits of the last byte not yet used are its top `bitsIn` bits.
    uint32_t accumulator = d.bitsIn > 0 ? uint32_t(d.lastByte) >> (8 - d.bitsIn) : 0;
    while (d.bitsIn < d.codeSize) {
        if (!NextDataByte(d)) return -1;
        accumulator |= uint32_t(d.lastByte) << d.bitsIn;
        d.bitsIn += 8;
    }
    d.bitsIn -= d.codeSize;
    return int(accumulator & uint32_t(d.mask));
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

// Pixels beyond the screen's edges (or past the image's own rows, when a
// stream holds more than it should) are dropped; nothing wraps.
void PutPixel(GifDecoder& d, int p) {
    if (d.x < kScreenWidth && d.y < kScreenHeight && d.x < d.right && d.y < d.bottom)
        d.screen[d.rowBase + d.x] = uint8_t(p);
    if (++d.x >= d.right) NextRow(d);
}

// Decodes until the end code. False when the stream is bad, which ends the
// whole call; an image whose data simply runs out ends there.
bool DecodeImage(GifDecoder& d) {
    for (;;) {
        int code = GetCode(d);
        if (code < 0 || code == d.endCode) return true;
        if (code == d.clearCode) {
            d.nextCode = d.firstFree;
            d.codeSize = d.startCodeSize;
            d.mask = d.startMask;
            d.lastCode = -1;
            continue;
        }
        if (d.lastCode < 0) {
            // The first code after a clear (or at the start of the data,
            // for an encoder that sends no clear first) is one pixel.
            if (code >= d.firstFree) return false;
            d.lastCode = d.lastPixel = code;
            PutPixel(d, code);
            continue;
        }
        if (code > d.nextCode) return false;
        int current = code;
        int sp = 0;
        if (code == d.nextCode) {
            current = d.lastCode;
            d.stack[sp++] = int16_t(d.lastPixel);
        }
        while (current >= d.firstFree) {
            if (sp == kMaxCodes) return false;
            d.stack[sp++] = d.suffix[current];
            current = d.prefix[current];
        }
        d.lastPixel = current;
        PutPixel(d, current);
        while (sp > 0) PutPixel(d, d.stack[--sp]);
        // Once 4096 codes are defined the table stays as it is, at 12 bits,
        // until the encoder sends a clear.
        if (d.nextCode < kMaxCodes) {
            d.prefix[d.nextCode] = int16_t(d.lastCode);
            d.suffix[d.nextCode] = int16_t(d.lastPixel);
            ++d.nextCode;
            if (d.nextCode > d.mask && d.codeSize < kMaxCodeSize) {
                ++d.codeSize;
                d.mask = d.mask * 2 + 1;
            }
        }
        d.lastCode = code;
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
    d.bitsIn = 0;
    d.blockSize = 0;
    d.readPos = 1;
    d.lastCode = -1;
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
