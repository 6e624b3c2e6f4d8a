#include "tudo/flc.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tudo/files.h"
#include "tudo/keyboard.h"
#include "tudo/picture.h"
#include "tudo/skipped_files.h"
#include "tudo/video.h"

namespace tudo {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr size_t kFileHeaderSize = 128;
constexpr size_t kFrameHeaderSize = 16;
constexpr size_t kChunkHeaderSize = 6;

constexpr uint16_t kTypeFli = 0xAF11;
constexpr uint16_t kTypeFlc = 0xAF12;
constexpr uint16_t kFrameType = 0xF1FA;

constexpr uint16_t kColour256 = 4;
constexpr uint16_t kDeltaFlc = 7;
constexpr uint16_t kColour64 = 11;
constexpr uint16_t kDeltaFli = 12;
constexpr uint16_t kByteRun = 15;
constexpr uint16_t kFliCopy = 16;

// A damaged header cannot hold one frame on the screen for more than a second.
constexpr uint32_t kSlowestFrameMs = 1000;
constexpr uint32_t kRetracesPerSecond = 70;

// Bytes of one header or chunk, little-endian. Reads past its end give 0 and
// set `overran`, so no size or count inside the data can lead the player
// outside the chunk it belongs to.
struct ChunkReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool overran = false;

    uint8_t Byte() {
        if (pos >= size) {
            overran = true;
            return 0;
        }
        return data[pos++];
    }
    uint16_t Word() {
        uint16_t low = Byte();
        return uint16_t(low | Byte() << 8);
    }
    uint32_t Long() {
        uint32_t low = Word();
        return low | uint32_t(Word()) << 16;
    }
};

// Pixels beyond the 320 x 200 frame are dropped: a run that overshoots its
// line does not spill into the next one. `line` is always a line of the
// frame and `x` never negative; each call moves `x` past its pixels.
void Fill(uint8_t* frame, int32_t line, int32_t& x, int count, uint8_t value) {
    if (x < kWidth) std::memset(frame + line * kWidth + x, value, size_t(std::min(count, kWidth - x)));
    x += count;
}

// `count` bytes of the chunk as they are. Past the chunk's end the rest
// reads as 0, as every read there does.
void Copy(ChunkReader& r, uint8_t* frame, int32_t line, int32_t& x, int count) {
    const size_t have = std::min<size_t>(size_t(count), r.size - std::min(r.pos, r.size));
    if (x < kWidth) {
        const int shown = std::min(count, kWidth - x);
        uint8_t* to = frame + line * kWidth + x;
        const size_t copied = std::min<size_t>(have, size_t(shown));
        std::memcpy(to, r.data + r.pos, copied);
        std::memset(to + copied, 0, size_t(shown) - copied);
    }
    r.pos += have;
    if (have < size_t(count)) r.overran = true;
    x += count;
}

// `count` repeats of a pair of pixels.
void FillPairs(uint8_t* frame, int32_t line, int32_t& x, int count, uint8_t first, uint8_t second) {
    uint8_t* row = frame + line * kWidth;
    const int32_t end = std::min<int32_t>(x + 2 * count, kWidth);
    for (int32_t i = x; i < end; i += 2) {
        row[i] = first;
        if (i + 1 < end) row[i + 1] = second;
    }
    x += 2 * count;
}

// The colours change on the screen at once, before the frame is put.
void SetColours(ChunkReader& r, bool eightBit) {
    int entry = 0;
    int packets = r.Word();
    for (int p = 0; p < packets && !r.overran; ++p) {
        entry += r.Byte();
        int count = r.Byte();
        if (count == 0) count = 256;
        for (int i = 0; i < count; ++i, ++entry) {
            uint8_t red = r.Byte(), green = r.Byte(), blue = r.Byte();
            if (r.overran) return;
            if (entry > 255) continue;
            if (eightBit)
                WriteDacEntry(entry, PaletteEntry{int16_t(red / 4), int16_t(green / 4), int16_t(blue / 4)});
            else
                WriteDacEntry(entry, PaletteEntry{red, green, blue});
        }
    }
}

void DeltaFli(ChunkReader& r, uint8_t* frame) {
    int32_t line = r.Word();
    int lines = r.Word();
    for (int l = 0; l < lines && line < kHeight && !r.overran; ++l, ++line) {
        int packets = r.Byte();
        int32_t x = 0;
        for (int p = 0; p < packets && !r.overran; ++p) {
            x += r.Byte();
            int size = r.Byte();
            if (size > 127) {
                uint8_t value = r.Byte();
                Fill(frame, line, x, 256 - size, value);
            } else {
                Copy(r, frame, line, x, size);
            }
        }
    }
}

void DeltaFlc(ChunkReader& r, uint8_t* frame) {
    int32_t line = 0;
    int lines = r.Word();
    for (int l = 0; l < lines && line < kHeight && !r.overran; ++l, ++line) {
        // Words before the packet count skip lines (top bits 11) or carry
        // the last pixel of an odd-width line (10), which a 320-wide frame
        // never needs.
        uint16_t word = r.Word();
        while ((word & 0xC000) != 0 && !r.overran) {
            // Skips past the last line all end the frame alike; the count
            // stops there however many follow.
            if ((word & 0xC000) == 0xC000) line = std::min<int32_t>(line + (0x10000 - word), kHeight);
            word = r.Word();
        }
        int packets = word;
        int32_t x = 0;
        for (int p = 0; p < packets && line < kHeight && !r.overran; ++p) {
            x += r.Byte();
            int size = r.Byte();
            if (size > 127) {
                uint8_t first = r.Byte(), second = r.Byte();
                FillPairs(frame, line, x, 256 - size, first, second);
            } else {
                Copy(r, frame, line, x, 2 * size);
            }
        }
    }
}

// Each line's packet count byte is not trusted: a line ends when it has its
// 320 pixels.
void ByteRun(ChunkReader& r, uint8_t* frame) {
    for (int32_t line = 0; line < kHeight && !r.overran; ++line) {
        r.Byte();
        int32_t x = 0;
        while (x < kWidth && !r.overran) {
            int type = r.Byte();
            if (type > 127) {
                Copy(r, frame, line, x, 256 - type);
            } else {
                uint8_t value = r.Byte();
                Fill(frame, line, x, type, value);
            }
        }
    }
}

void FliCopy(ChunkReader& r, uint8_t* frame) {
    std::memcpy(frame, r.data, std::min<size_t>(r.size, kWidth * kHeight));
}

// Every chunk is read within its own size, and the next one begins where
// that size says, whatever the chunk's contents used (some writers pad a
// chunk to an even length).
void DecodeFrame(const uint8_t* data, size_t size, int chunks, uint8_t* frame) {
    size_t q = 0;
    for (int c = 0; c < chunks; ++c) {
        if (q + kChunkHeaderSize > size) return;
        ChunkReader header{data + q, kChunkHeaderSize};
        uint64_t chunkSize = header.Long();
        uint16_t type = header.Word();
        if (chunkSize < kChunkHeaderSize) return;  // the rest of the frame cannot be found
        size_t end = size_t(std::min<uint64_t>(size, q + chunkSize));
        ChunkReader r{data + q + kChunkHeaderSize, end - q - kChunkHeaderSize};
        switch (type) {
            case kColour256: SetColours(r, true); break;
            case kColour64: SetColours(r, false); break;
            case kDeltaFli: DeltaFli(r, frame); break;
            case kDeltaFlc: DeltaFlc(r, frame); break;
            case kByteRun: ByteRun(r, frame); break;
            case kFliCopy: FliCopy(r, frame); break;
            default: break;
        }
        q = size_t(std::min<uint64_t>(size, q + chunkSize));
    }
}

// How long a frame stays: an FLC header gives milliseconds, an FLI header
// 70ths of a second; a speed of 0 plays at the display's 70 frames a second.
struct FramePace {
    uint32_t ms = 0;
    uint32_t retraces = 1;
};

FramePace ReadPace(uint16_t type, uint32_t speed) {
    FramePace pace;
    if (type == kTypeFlc) {
        if (speed > 0) pace.ms = std::min(speed, kSlowestFrameMs);
    } else {
        speed &= 0xFFFF;
        if (speed > 0) pace.retraces = std::min(speed, kRetracesPerSecond);
    }
    return pace;
}

void WaitFrame(const FramePace& pace) {
    if (pace.ms > 0) {
        SleepMs(pace.ms);
        return;
    }
    for (uint32_t i = 0; i < pace.retraces; ++i) WaitNextRetrace();
}

}  // namespace

void PlayFlc(const std::string& fileName, int16_t interruptible) {
    Picture frame(Picture::WordsFor(kWidth, kHeight));
    SetMode13h();
    if (!FileExists(fileName)) {
        ReportSkippedFile(fileName, "is missing", "the animation is left out");
        return;
    }
    std::vector<uint8_t> file = ReadFileBytes(fileName);
    if (file.size() < kFileHeaderSize) {
        ReportSkippedFile(fileName, "is too short to be an animation", "the animation is left out");
        return;
    }

    ChunkReader header{file.data(), kFileHeaderSize};
    header.Long();  // file size
    uint16_t type = header.Word();
    int frames = header.Word();
    uint16_t width = header.Word();
    uint16_t height = header.Word();
    header.Long();  // depth and flags
    uint32_t speed = header.Long();
    if ((type != kTypeFli && type != kTypeFlc) || width != kWidth || height != kHeight) {
        ReportSkippedFile(fileName, "is not a 320 x 200 animation", "the animation is left out");
        return;
    }
    FramePace pace = ReadPace(type, speed);

    // The file holds one frame more than its count: the ring frame that
    // leads back to the first, shown too.
    uint64_t p = kFileHeaderSize;
    for (int f = 0; f <= frames; ++f) {
        // A file that ends early, or a frame too short for its own header,
        // ends the animation.
        if (p + kFrameHeaderSize > file.size()) break;
        ChunkReader frameHeader{file.data() + p, kFrameHeaderSize};
        uint64_t frameSize = frameHeader.Long();
        uint16_t frameType = frameHeader.Word();
        int chunks = frameHeader.Word();
        if (frameSize < kFrameHeaderSize) break;
        uint64_t frameEnd = std::min<uint64_t>(file.size(), p + frameSize);
        if (frameType == kFrameType)
            DecodeFrame(file.data() + p + kFrameHeaderSize, size_t(frameEnd - p - kFrameHeaderSize), chunks,
                        frame.pixels());
        p += frameSize;

        frame.SetSize(kWidth, kHeight);
        PutPicture(0, 0, frame);
        WaitFrame(pace);
        if (interruptible != 0 && KeyPressed()) {
            ReadTypedKey();
            return;
        }
    }
}

}  // namespace tudo
