#include "content/builder/flc_writer.h"

#include <algorithm>
#include <string>

namespace mkgame {
namespace {

constexpr int kColour256 = 4, kDeltaFlc = 7, kByteRun = 15;
constexpr int kWordsPerLine = kScreenWidth / 2;

void PutLong(Bytes& out, uint32_t value) {
    PutWord(out, int(value & 0xFFFF));
    PutWord(out, int(value >> 16));
}

void SetLong(Bytes& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// A chunk is padded to an even length, as the format's own writers do.
void PutChunk(Bytes& frame, int type, const Bytes& data) {
    Bytes padded = data;
    if (padded.size() % 2) padded.push_back(0);
    PutLong(frame, uint32_t(6 + padded.size()));
    PutWord(frame, type);
    frame.insert(frame.end(), padded.begin(), padded.end());
}

// Packets of the colour entries that differ from `before` (all of them for
// the first frame): a skip over unchanged entries, a count, the colours.
Bytes ColourChunk(const ColourBytes& colours, const ColourBytes* before) {
    auto changed = [&](int i) {
        return !before || colours[size_t(3 * i)] != (*before)[size_t(3 * i)] ||
               colours[size_t(3 * i + 1)] != (*before)[size_t(3 * i + 1)] ||
               colours[size_t(3 * i + 2)] != (*before)[size_t(3 * i + 2)];
    };
    Bytes data = {0, 0};
    int packets = 0, next = 0;
    for (int i = 0; i < 256;) {
        if (!changed(i)) {
            ++i;
            continue;
        }
        int end = i;
        while (end < 256 && changed(end)) ++end;
        data.push_back(uint8_t(i - next));
        data.push_back(uint8_t(end - i));  // 256 is written as 0
        for (int k = i; k < end; ++k)
            data.insert(data.end(), colours.begin() + 3 * k, colours.begin() + 3 * k + 3);
        ++packets;
        next = i = end;
    }
    if (packets == 0) return {};
    data[0] = uint8_t(packets);
    return data;
}

// One line of a BYTE_RUN frame: a count of n > 0 repeats the next byte n
// times, a count of -n copies the next n bytes. A run is taken from three
// equal pixels on, where it starts to save bytes.
void ByteRunLine(Bytes& out, const uint8_t* line) {
    size_t countAt = out.size();
    out.push_back(0);
    int packets = 0;
    int x = 0;
    while (x < kScreenWidth) {
        int run = 1;
        while (x + run < kScreenWidth && run < 127 && line[x + run] == line[x]) ++run;
        if (run >= 3 || x + run == kScreenWidth) {
            out.push_back(uint8_t(run));
            out.push_back(line[x]);
            x += run;
        } else {
            int literal = 0;
            while (x + literal < kScreenWidth && literal < 127) {
                const uint8_t* p = line + x + literal;
                int left = kScreenWidth - x - literal;
                if (left >= 3 && p[0] == p[1] && p[1] == p[2]) break;
                ++literal;
            }
            out.push_back(uint8_t(256 - literal));
            out.insert(out.end(), line + x, line + x + literal);
            x += literal;
        }
        ++packets;
    }
    // The count is not used by players; it is kept when it fits its byte.
    out[countAt] = uint8_t(packets < 256 ? packets : 0);
}

Bytes ByteRunChunk(const Bytes& pixels) {
    Bytes data;
    for (int y = 0; y < kScreenHeight; ++y) ByteRunLine(data, pixels.data() + y * kScreenWidth);
    return data;
}

uint16_t WordAt(const uint8_t* line, int w) { return uint16_t(line[2 * w] | line[2 * w + 1] << 8); }

// The packets of one changed line, in pixel pairs: a skip byte over
// unchanged pixels, then n > 0 pairs as they are or -n repeats of one pair.
// A skip is at most one byte, so a longer gap takes an empty packet.
void DeltaLine(Bytes& out, const uint8_t* before, const uint8_t* line) {
    Bytes packets;
    int count = 0, x = 0;  // x: the pixel the next packet's skip counts from
    int w = 0;
    while (w < kWordsPerLine) {
        if (WordAt(before, w) == WordAt(line, w)) {
            ++w;
            continue;
        }
        while (2 * w - x > 255) {
            packets.push_back(254);
            packets.push_back(0);
            x += 254;
            ++count;
        }
        packets.push_back(uint8_t(2 * w - x));
        int repeat = 1;
        while (w + repeat < kWordsPerLine && repeat < 128 && WordAt(line, w + repeat) == WordAt(line, w)) ++repeat;
        if (repeat >= 2) {
            packets.push_back(uint8_t(256 - repeat));
            packets.push_back(line[2 * w]);
            packets.push_back(line[2 * w + 1]);
            w += repeat;
        } else {
            // Pairs as they are, up to the next unchanged pair or run of
            // repeats; one unchanged pair between changes costs less
            // inside the packet than a new packet.
            int end = w;
            while (end < kWordsPerLine && end - w < 127) {
                bool same = WordAt(before, end) == WordAt(line, end);
                bool nextSame = end + 1 >= kWordsPerLine || WordAt(before, end + 1) == WordAt(line, end + 1);
                if (same && nextSame) break;
                if (end > w && end + 2 < kWordsPerLine && WordAt(line, end) == WordAt(line, end + 1) &&
                    WordAt(line, end) == WordAt(line, end + 2))
                    break;
                ++end;
            }
            packets.push_back(uint8_t(end - w));
            packets.insert(packets.end(), line + 2 * w, line + 2 * end);
            w = end;
        }
        x = 2 * w;
        ++count;
    }
    PutWord(out, count);
    out.insert(out.end(), packets.begin(), packets.end());
}

// Changed lines only: unchanged lines before a changed one are skipped by a
// negative line count, unchanged lines at the end are left out.
Bytes DeltaChunk(const Bytes& before, const Bytes& pixels) {
    Bytes data = {0, 0};
    int lines = 0, skipped = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t* a = before.data() + y * kScreenWidth;
        const uint8_t* b = pixels.data() + y * kScreenWidth;
        if (std::equal(a, a + kScreenWidth, b)) {
            ++skipped;
            continue;
        }
        if (skipped > 0) PutWord(data, 0x10000 - skipped);
        skipped = 0;
        DeltaLine(data, a, b);
        ++lines;
    }
    if (lines == 0) return {};
    data[0] = uint8_t(lines & 0xFF);
    data[1] = uint8_t(lines >> 8);
    return data;
}

// A frame that changes nothing has no chunks.
Bytes Frame(const IndexedPicture& picture, const IndexedPicture* before) {
    Bytes chunks;
    int count = 0;
    Bytes colours = ColourChunk(picture.colours, before ? &before->colours : nullptr);
    if (!colours.empty()) PutChunk(chunks, kColour256, colours), ++count;
    if (!before) {
        PutChunk(chunks, kByteRun, ByteRunChunk(picture.pixels));
        ++count;
    } else {
        Bytes delta = DeltaChunk(before->pixels, picture.pixels);
        if (!delta.empty()) PutChunk(chunks, kDeltaFlc, delta), ++count;
    }
    Bytes frame;
    PutLong(frame, uint32_t(16 + chunks.size()));
    PutWord(frame, 0xF1FA);
    PutWord(frame, count);
    frame.insert(frame.end(), 8, 0);
    frame.insert(frame.end(), chunks.begin(), chunks.end());
    return frame;
}

}  // namespace

Bytes EncodeFlc(const std::vector<IndexedPicture>& frames, int speedMs) {
    if (frames.empty() || frames.size() > 4000) throw SourceError("an animation holds 1 to 4000 frames");
    for (const IndexedPicture& f : frames)
        if (f.pixels.size() != size_t(kScreenWidth) * kScreenHeight) throw SourceError("an animation frame is not 320 x 200");
    Bytes out(128, 0);
    SetLong(out, 4, 0xAF12 | uint32_t(frames.size()) << 16);
    SetLong(out, 8, kScreenWidth | kScreenHeight << 16);
    SetLong(out, 12, 8 | 3 << 16);  // 8 bits a pixel; flags: finished, with a ring frame
    SetLong(out, 16, uint32_t(speedMs));
    SetLong(out, 38, 6 | 5 << 16);  // a 320 x 200 pixel is 6 wide to 5 high
    SetLong(out, 80, 128);
    // The game's player shows the ring frame as well, and the launcher draws
    // the credits over whatever the animation leaves; so our ring frame
    // keeps the last picture rather than leading back to the first.
    for (size_t f = 0; f <= frames.size(); ++f) {
        if (f == 1) SetLong(out, 84, uint32_t(out.size()));
        const IndexedPicture& picture = frames[std::min(f, frames.size() - 1)];
        Bytes frame = Frame(picture, f ? &frames[f - 1] : nullptr);
        out.insert(out.end(), frame.begin(), frame.end());
    }
    SetLong(out, 0, uint32_t(out.size()));
    return out;
}

}  // namespace mkgame
