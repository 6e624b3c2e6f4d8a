// The builder's FLC encoder, checked by playing what it writes through the
// game's own player frame by frame: every picture and every colour comes
// back, the first frame is byte runs with the whole palette, later frames
// carry only what changed, and the file's sizes add up.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "content/builder/flc_writer.h"
#include "tests/support/game_dir.h"
#include "tudo/flc.h"
#include "tudo/video.h"

using mkgame::Bytes;
using mkgame::IndexedPicture;
using testing_support::GameDir;

namespace {

constexpr int kW = 320, kH = 200;

uint32_t Long(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
int Word(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

struct FrameLayout {
    std::vector<int> chunkTypes;
    size_t size = 0;
};

// The frames of a file as its sizes lay them out, each chunk's size checked
// to be even and to stay inside its frame.
std::vector<FrameLayout> Layout(const Bytes& file) {
    std::vector<FrameLayout> frames;
    size_t p = 128;
    while (p + 16 <= file.size()) {
        FrameLayout f;
        f.size = Long(file, p);
        EXPECT_EQ(Word(file, p + 4), 0xF1FA) << "frame " << frames.size();
        int chunks = Word(file, p + 6);
        size_t q = p + 16;
        for (int c = 0; c < chunks; ++c) {
            uint32_t size = Long(file, q);
            EXPECT_EQ(size % 2, 0u) << "frame " << frames.size() << " chunk " << c;
            EXPECT_LE(q + size, p + f.size) << "frame " << frames.size() << " chunk " << c;
            f.chunkTypes.push_back(Word(file, q + 4));
            q += size;
        }
        EXPECT_EQ(q, p + f.size) << "frame " << frames.size() << ": its chunks fill it";
        frames.push_back(f);
        if (f.size == 0) break;
        p += f.size;
    }
    EXPECT_EQ(p, file.size()) << "the frames fill the file";
    return frames;
}

struct Shown {
    Bytes pixels;
    std::array<int, 768> dac;
};

// Plays the file to picture k (0-based): the player shows the pictures 0 up
// to the header's frame count, so the count is set to k. The DAC starts out
// holding colours no frame uses, so an entry the file fails to set shows.
Shown PlayTo(const GameDir& dir, Bytes file, int k) {
    file[6] = uint8_t(k), file[7] = uint8_t(k >> 8);
    dir.Write("a.flc", file);
    for (int i = 0; i < 256; ++i) tudo::WriteDacEntry(i, {1, 62, int16_t(i % 64)});
    tudo::PlayFlc("a.flc", 0);
    Shown s{Bytes(tudo::ScreenMemory(), tudo::ScreenMemory() + kW * kH), {}};
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        s.dac[size_t(3 * i)] = e.red, s.dac[size_t(3 * i + 1)] = e.green, s.dac[size_t(3 * i + 2)] = e.blue;
    }
    return s;
}

::testing::AssertionResult ShowsPicture(const Shown& shown, const IndexedPicture& want) {
    for (int i = 0; i < kW * kH; ++i)
        if (shown.pixels[size_t(i)] != want.pixels[size_t(i)])
            return ::testing::AssertionFailure() << "pixel (" << i % kW << ", " << i / kW << ") is "
                                                 << int(shown.pixels[size_t(i)]) << " instead of " << int(want.pixels[size_t(i)]);
    for (int i = 0; i < 768; ++i)
        if (shown.dac[size_t(i)] != want.colours[size_t(i)] / 4)
            return ::testing::AssertionFailure() << "colour " << i / 3 << " component " << i % 3 << " is "
                                                 << shown.dac[size_t(i)] << " instead of " << want.colours[size_t(i)] / 4;
    return ::testing::AssertionSuccess();
}

IndexedPicture Grey() {
    IndexedPicture p;
    for (int i = 0; i < 256; ++i) p.colours[size_t(3 * i)] = p.colours[size_t(3 * i + 1)] = p.colours[size_t(3 * i + 2)] = uint8_t(i);
    return p;
}

IndexedPicture Noise(uint32_t seed) {
    std::mt19937 random(seed);
    IndexedPicture p = Grey();
    for (uint8_t& v : p.pixels) v = uint8_t(random());
    return p;
}

// Bands of one colour each, whole lines of it, the longest runs there are.
IndexedPicture Bands() {
    IndexedPicture p = Grey();
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) p.pixels[size_t(y * kW + x)] = uint8_t(y / 7 * 9 + (x > 250 ? 1 : 0));
    return p;
}

void Put(IndexedPicture& p, int x, int y, int v) { p.pixels[size_t(y * kW + x)] = uint8_t(v); }

struct Sequence {
    const char* name;
    std::vector<IndexedPicture> frames;
};

std::vector<Sequence> Sequences() {
    std::vector<Sequence> all;

    // A frame like the one before, then one in which every pixel changes.
    all.push_back({"unchanged, then all new", {Noise(1), Noise(1), Noise(2), Bands()}});

    // Single pixels at the corners and on both sides of gaps of 256 pixels
    // and more, wider than a skip byte; a line turned into one colour (a run of more than 128 pairs);
    // a line of 160 different pairs (more than a packet of 127); a change in
    // the second pixel of a pair only.
    IndexedPicture a = Bands(), b = a;
    Put(b, 0, 0, 200), Put(b, 319, 0, 201), Put(b, 0, 199, 202), Put(b, 319, 199, 203);
    Put(b, 1, 5, 204), Put(b, 300, 5, 205), Put(b, 1, 6, 206), Put(b, 258, 6, 207);
    for (int x = 0; x < kW; ++x) Put(b, x, 60, 99), Put(b, x, 61, x % 2 ? x / 2 : 255 - x / 2);
    Put(b, 101, 90, 7);
    IndexedPicture c = b;
    for (int x = 40; x < 44; ++x) Put(c, x, 120, 50);  // a short run in the middle of a line
    Put(c, 44, 120, 51), Put(c, 47, 120, 51);          // two changes one unchanged pair apart
    all.push_back({"scattered changes", {a, b, c}});

    // Colours that change without the pixels: a few entries, the first and
    // the last, then every one.
    IndexedPicture d = Bands(), e = d, f = d;
    for (int i : {0, 7, 8, 9, 255}) e.colours[size_t(3 * i + 1)] = uint8_t(255 - i);
    for (uint8_t& v : f.colours) v = uint8_t(v ^ 0x5A);
    all.push_back({"colours only", {d, e, f, f}});
    return all;
}

}  // namespace

TEST(FlcWriter, EveryFrameDecodesToThePictureAndColoursItWasGiven) {
    for (const Sequence& s : Sequences()) {
        SCOPED_TRACE(s.name);
        GameDir dir;
        Bytes file = mkgame::EncodeFlc(s.frames, 70);
        for (size_t k = 0; k < s.frames.size(); ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            EXPECT_TRUE(ShowsPicture(PlayTo(dir, file, int(k)), s.frames[k]));
        }
        // The ring frame, shown last, leaves the last picture on the screen.
        EXPECT_TRUE(ShowsPicture(PlayTo(dir, file, int(s.frames.size())), s.frames.back()));
    }
}

TEST(FlcWriter, TheFirstFrameIsByteRunsAndLaterFramesOnlyWhatChanged) {
    for (const Sequence& s : Sequences()) {
        SCOPED_TRACE(s.name);
        Bytes file = mkgame::EncodeFlc(s.frames, 55);
        EXPECT_EQ(Long(file, 0), file.size());
        EXPECT_EQ(Word(file, 4), 0xAF12);
        EXPECT_EQ(Word(file, 6), int(s.frames.size()));
        EXPECT_EQ(Word(file, 8), kW);
        EXPECT_EQ(Word(file, 10), kH);
        EXPECT_EQ(Word(file, 12), 8);
        EXPECT_EQ(Long(file, 16), 55u);
        EXPECT_EQ(Long(file, 80), 128u);

        std::vector<FrameLayout> layout = Layout(file);
        ASSERT_EQ(layout.size(), s.frames.size() + 1);  // and the ring frame
        EXPECT_EQ(Long(file, 84), 128 + layout[0].size);
        EXPECT_EQ(layout[0].chunkTypes, (std::vector<int>{4, 15}));
        for (size_t k = 1; k <= s.frames.size(); ++k) {
            const IndexedPicture& now = s.frames[std::min(k, s.frames.size() - 1)];
            const IndexedPicture& before = s.frames[k - 1];
            std::vector<int> want;
            if (now.colours != before.colours) want.push_back(4);
            if (now.pixels != before.pixels) want.push_back(7);
            EXPECT_EQ(layout[k].chunkTypes, want) << "frame " << k;
        }
    }
}

TEST(FlcWriter, ASmallChangeTakesAFewBytes) {
    IndexedPicture a = Noise(3), b = a;
    Put(b, 10, 100, b.pixels[100 * kW + 10] ^ 1);
    Bytes file = mkgame::EncodeFlc({a, b}, 70);
    std::vector<FrameLayout> layout = Layout(file);
    ASSERT_EQ(layout.size(), 3u);
    // Frame header, chunk header, line count, a skip of 100 lines, the packet count and one packet of one pair.
    EXPECT_LE(layout[1].size, 16u + 6 + 2 + 2 + 2 + 4 + 1);
    EXPECT_EQ(layout[2].size, 16u);  // the ring frame changes nothing
}
