#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>

#include "tests/support/game_dir.h"
#include "tudo/flc.h"
#include "tudo/keyboard.h"
#include "tudo/platform/machine.h"
#include "tudo/video.h"

using testing_support::GameDir;

namespace {

constexpr int kW = 320, kH = 200;
using Bytes = std::vector<uint8_t>;

constexpr uint16_t kColour256 = 4, kDeltaFlc = 7, kColour64 = 11, kDeltaFli = 12, kByteRun = 15, kFliCopy = 16;

void Put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

struct Chunk {
    uint16_t type;
    Bytes data;
    int64_t size = -1;  // as written in its header; -1 for the true size
};
struct Frame {
    std::vector<Chunk> chunks;
    uint16_t type = 0xF1FA;
};

struct FlcHeader {
    uint16_t type = 0xAF12;
    int frames = -1;  // -1: one fewer than the frames in the file (the last is the ring frame)
    uint32_t speed = 0;
    uint16_t width = kW, height = kH;
};

Bytes FlcFile(const std::vector<Frame>& frames, const FlcHeader& h = {}) {
    Bytes body;
    for (const Frame& f : frames) {
        Bytes chunks;
        for (const Chunk& c : f.chunks) {
            Put32(chunks, c.size >= 0 ? uint32_t(c.size) : uint32_t(6 + c.data.size()));
            Put16(chunks, c.type);
            chunks.insert(chunks.end(), c.data.begin(), c.data.end());
        }
        Put32(body, uint32_t(16 + chunks.size()));
        Put16(body, f.type);
        Put16(body, uint32_t(f.chunks.size()));
        body.insert(body.end(), 8, 0);
        body.insert(body.end(), chunks.begin(), chunks.end());
    }
    Bytes file;
    Put32(file, uint32_t(128 + body.size()));
    Put16(file, h.type);
    Put16(file, uint32_t(h.frames >= 0 ? h.frames : int(frames.size()) - 1));
    Put16(file, h.width);
    Put16(file, h.height);
    Put16(file, 8);  // depth
    Put16(file, 0);  // flags
    if (h.type == 0xAF11) {
        Put16(file, h.speed);
        Put16(file, 0);
    } else {
        Put32(file, h.speed);
    }
    file.resize(128, 0);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// One DELTA_FLI line putting literal pixels from x on (a skip byte goes up
// to 255, so a further x takes an empty packet first).
Chunk LinePixels(int line, int x, const Bytes& pixels) {
    Bytes d;
    Put16(d, line);
    Put16(d, 1);
    if (x > 255) {
        d.insert(d.end(), {2, 255, 0});
        x -= 255;
    } else {
        d.push_back(1);
    }
    d.insert(d.end(), {uint8_t(x), uint8_t(pixels.size())});
    d.insert(d.end(), pixels.begin(), pixels.end());
    return {kDeltaFli, d};
}

Bytes Pattern() {
    Bytes p(kW * kH);
    for (int i = 0; i < kW * kH; ++i) p[i] = uint8_t(i * 7 + i / kW);
    return p;
}

Bytes Screen() { return Bytes(tudo::ScreenMemory(), tudo::ScreenMemory() + kW * kH); }

::testing::AssertionResult ScreenIs(const Bytes& expected) {
    Bytes now = Screen();
    for (int i = 0; i < kW * kH; ++i)
        if (now[i] != expected[i])
            return ::testing::AssertionFailure() << "pixel (" << i % kW << ", " << i / kW << ") is " << int(now[i])
                                                 << " instead of " << int(expected[i]);
    return ::testing::AssertionSuccess();
}

std::array<int16_t, 3> Dac(int i) {
    tudo::PaletteEntry e;
    tudo::ReadDacEntry(i, e);
    return {e.red, e.green, e.blue};
}

std::array<int16_t, 3> PreparedDac(int i) { return {int16_t(i % 64), int16_t(63 - i % 64), int16_t(i / 4)}; }

void Prepare() {
    tudo::SetScreenBlack();
    for (int i = 0; i < kW * kH; ++i) tudo::ScreenMemory()[i] = uint8_t(i % 251);
    for (int i = 0; i < 256; ++i) {
        auto c = PreparedDac(i);
        tudo::WriteDacEntry(i, {c[0], c[1], c[2]});
    }
}

Bytes PreparedScreen() {
    Bytes p(kW * kH);
    for (int i = 0; i < kW * kH; ++i) p[i] = uint8_t(i % 251);
    return p;
}

uint64_t PlayTimed(const std::string& name, int16_t interruptible) {
    uint64_t start = tudo::platform::NowUs();
    tudo::PlayFlc(name, interruptible);
    return tudo::platform::NowUs() - start;
}

// Frame f marks pixel f of the top line with colour f + 1.
std::vector<Frame> MarkingFrames(int count) {
    std::vector<Frame> frames;
    for (int f = 0; f < count; ++f) frames.push_back({{LinePixels(0, f, {uint8_t(f + 1)})}});
    return frames;
}

}  // namespace

TEST(PlayFlc, AFileOfNFramesShowsNPlusOnePicturesTheRingFrameIncluded) {
    GameDir dir;
    FlcHeader header;
    header.frames = 2;
    header.speed = 100;
    dir.Write("ani/logo.flc", FlcFile(MarkingFrames(4), header));  // one frame more than the ring frame
    Prepare();
    uint64_t us = PlayTimed("ani\\logo.flc", 0);
    EXPECT_EQ(us, 300000u);  // three pictures of 100 ms
    const uint8_t* screen = tudo::ScreenMemory();
    EXPECT_EQ(screen[0], 1);
    EXPECT_EQ(screen[1], 2);
    EXPECT_EQ(screen[2], 3);
    EXPECT_EQ(screen[3], 0);  // the frame picture starts all zero
}

TEST(PlayFlc, FramesLastWhatTheHeaderSpeedSaysOrOneRetraceAtSpeedZero) {
    auto retraces = [](uint64_t n) { return n * 1000000 / 70; };
    struct Case {
        const char* name;
        uint16_t type;
        uint32_t speed;
        uint64_t lowUs, highUs;  // for four pictures
    } cases[] = {
        {"FLC speed in milliseconds", 0xAF12, 40, 160000, 160000},
        {"FLI speed in 70ths of a second", 0xAF11, 7, retraces(27), retraces(28) + 1},
        {"FLC speed 0: 70 frames a second", 0xAF12, 0, retraces(3), retraces(4) + 1},
        {"FLI speed 0: 70 frames a second", 0xAF11, 0, retraces(3), retraces(4) + 1},
        {"a damaged speed holds a frame a second at most", 0xAF12, 0xFFFFFFF0u, 4000000, 4000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        FlcHeader header;
        header.type = c.type;
        header.speed = c.speed;
        dir.Write("a.flc", FlcFile(MarkingFrames(4), header));
        Prepare();
        uint64_t us = PlayTimed("a.flc", 0);
        EXPECT_GE(us, c.lowUs);
        EXPECT_LE(us, c.highUs);
        EXPECT_EQ(tudo::ScreenMemory()[3], 4);
    }
}

TEST(PlayFlc, AWaitingKeyEndsOnlyAnInterruptibleAnimation) {
    for (int16_t interruptible : {int16_t(0), int16_t(1)}) {
        SCOPED_TRACE(interruptible);
        GameDir dir;
        dir.Write("ani/titulo.flc", FlcFile(MarkingFrames(5)));
        Prepare();
        tudo::platform::DeliverKey(tudo::kKeyEnter, true, '\r');
        tudo::platform::DeliverKey(tudo::kKeyEnter, false, 0);
        ASSERT_TRUE(tudo::KeyPressed());
        tudo::PlayFlc("ani\\titulo.flc", interruptible);
        const uint8_t* screen = tudo::ScreenMemory();
        if (interruptible) {
            EXPECT_EQ(screen[0], 1);
            EXPECT_EQ(screen[1], 0);  // stopped after the first picture
            EXPECT_FALSE(tudo::KeyPressed());
        } else {
            EXPECT_EQ(screen[4], 5);
            EXPECT_EQ(tudo::ReadTypedKey(), uint16_t(tudo::kKeyEnter << 8 | '\r'));
        }
    }
}

TEST(PlayFlc, ByteRunLinesEndAtExactly320PixelsAndNeverSpillPastTheFrame) {
    GameDir dir;
    Bytes run, expected(kW * kH);
    size_t lastLine = 0;
    for (int line = 0; line < kH; ++line) {
        lastLine = run.size();
        uint8_t* row = &expected[line * kW];
        // The packet count byte is not trusted; 80h would read as 128 literals.
        run.push_back(0x80);
        if (line % 2 == 0) {
            uint8_t a = uint8_t(line), b = uint8_t(line + 1), c = uint8_t(line + 2), d = uint8_t(line + 3);
            run.insert(run.end(), {100, a, 100, b, 119, c, 1, d});
            std::memset(row, a, 100);
            std::memset(row + 100, b, 100);
            std::memset(row + 200, c, 119);
            row[319] = d;
        } else {
            // Literal runs of 127, 127 and 66 pixels.
            int x = 0;
            for (int n : {127, 127, 66}) {
                run.push_back(uint8_t(256 - n));
                for (int i = 0; i < n; ++i, ++x) run.push_back(row[x] = uint8_t(x ^ line));
            }
        }
    }
    // The last line runs 4 pixels past its end: they are dropped.
    run.resize(lastLine + 1);
    run.insert(run.end(), {127, 9, 127, 10, 70, 11});
    std::memset(&expected[199 * kW], 9, 127);
    std::memset(&expected[199 * kW + 127], 10, 127);
    std::memset(&expected[199 * kW + 254], 11, 66);
    run.push_back(0);  // the pad byte after the last line
    dir.Write("a.flc", FlcFile({{{{kByteRun, run}}}}, FlcHeader{.frames = 0}));
    Prepare();
    tudo::PlayFlc("a.flc", 0);
    EXPECT_TRUE(ScreenIs(expected));
}

TEST(PlayFlc, FliCopyFillsTheFrameAndDeltaFlcChangesOnlyWhatItNames) {
    GameDir dir;
    Bytes pattern = Pattern();
    Bytes delta;
    Put16(delta, 2);  // lines
    // Line 1: skip two lines, a last-pixel word and an undefined word, then
    // two packets.
    for (uint16_t word : {0xFFFE, 0x8055, 0x4001, 2}) Put16(delta, word);
    delta.insert(delta.end(), {10, 0xFE, 7, 8});     // at x 10 the pair 7, 8 twice
    delta.insert(delta.end(), {3, 2, 1, 2, 3, 4});  // 3 further on, two pairs as they are
    // Line 2: the row after.
    Put16(delta, 1);
    delta.insert(delta.end(), {0, 1, 9, 9});
    dir.Write("a.flc", FlcFile({{{{kFliCopy, pattern}}}, {{{kDeltaFlc, delta}}}}));
    Prepare();
    tudo::PlayFlc("a.flc", 0);

    Bytes expected = pattern;
    uint8_t* row2 = &expected[2 * kW];
    for (int x : {10, 12}) row2[x] = 7, row2[x + 1] = 8;
    for (int i = 0; i < 4; ++i) row2[17 + i] = uint8_t(i + 1);
    expected[3 * kW] = expected[3 * kW + 1] = 9;
    EXPECT_TRUE(ScreenIs(expected));
}

// A chunk may hold far more line skips than a frame has lines (here enough
// to pass two thousand million): the lines run out at the frame's last and
// nothing after the skips is drawn.
TEST(PlayFlc, DeltaFlcSkipsFarPastTheLastLineEndTheFrame) {
    GameDir dir;
    Bytes pattern = Pattern();
    Bytes delta;
    Put16(delta, 2);  // lines
    for (int k = 0; k < 140000; ++k) Put16(delta, 0xC001);  // each skips 16383 lines
    Put16(delta, 1);
    delta.insert(delta.end(), {0, 1, 9, 9});
    Put16(delta, 1);
    delta.insert(delta.end(), {0, 1, 9, 9});
    dir.Write("a.flc", FlcFile({{{{kFliCopy, pattern}}}, {{{kDeltaFlc, delta}}}}));
    Prepare();
    tudo::PlayFlc("a.flc", 0);
    EXPECT_TRUE(ScreenIs(pattern));
}

TEST(PlayFlc, ColourChunksSetTheirEntries) {
    struct Case {
        const char* name;
        uint16_t type;
        Bytes data;
        std::vector<std::pair<int, std::array<int16_t, 3>>> set;  // the entries changed
    };
    Bytes all;
    Put16(all, 1);
    all.insert(all.end(), {0, 0});  // skip 0, count 0: all 256 entries
    std::vector<std::pair<int, std::array<int16_t, 3>>> allSet;
    for (int i = 0; i < 256; ++i) {
        all.insert(all.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i ^ 0x33)});
        allSet.push_back({i, {int16_t(i / 4), int16_t((255 - i) / 4), int16_t((i ^ 0x33) / 4)}});
    }
    Bytes packets;
    Put16(packets, 2);
    packets.insert(packets.end(), {3, 2, 40, 80, 120, 4, 8, 12, 4, 1, 255, 252, 1});
    Bytes sixBit;
    Put16(sixBit, 1);
    sixBit.insert(sixBit.end(), {10, 1, 63, 1, 40});
    Case cases[] = {
        {"COLOR_256, count 0 means 256", kColour256, all, allSet},
        {"COLOR_256, skips add up", kColour256, packets, {{3, {10, 20, 30}}, {4, {1, 2, 3}}, {9, {63, 63, 0}}}},
        {"COLOR_64 takes components as they are", kColour64, sixBit, {{10, {63, 1, 40}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Write("a.flc", FlcFile({{{{c.type, c.data}}}}));
        Prepare();
        tudo::PlayFlc("a.flc", 0);
        for (int i = 0; i < 256; ++i) {
            std::array<int16_t, 3> want = PreparedDac(i);
            for (auto& [entry, colour] : c.set)
                if (entry == i) want = colour;
            ASSERT_EQ(Dac(i), want) << "entry " << i;
        }
    }
}

TEST(PlayFlc, FilesOfAnotherKindOrSizeShowNothing) {
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"not an animation type", FlcFile(MarkingFrames(2), FlcHeader{.type = 0x1234})},
        {"640 x 480", FlcFile(MarkingFrames(2), FlcHeader{.width = 640, .height = 480})},
        {"shorter than its header", FlcFile(MarkingFrames(2))},
    };
    cases[2].file.resize(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDir dir;
        dir.Write("a.flc", c.file);
        Prepare();
        EXPECT_EQ(PlayTimed("a.flc", 0), 0u);
        EXPECT_TRUE(ScreenIs(PreparedScreen()));
        EXPECT_EQ(Dac(7), PreparedDac(7));
    }
    GameDir dir;
    ASSERT_FALSE(tudo::InMode13h());
    tudo::PlayFlc("ani\\nothere.flc", 1);
    EXPECT_TRUE(tudo::InMode13h());
}

TEST(PlayFlc, ChunksAreReadWithinTheirSizesAndFramesWithinTheFile) {
    GameDir dir;
    Bytes colour;
    Put16(colour, 1);
    colour.insert(colour.end(), {200, 1, 4, 8, 12});
    colour.push_back(0);  // padded to an even size
    // An unknown chunk whose data would read as a chunk of its own.
    Bytes stamp;
    Put32(stamp, 10);
    Put16(stamp, kFliCopy);
    stamp.insert(stamp.end(), {1, 2, 3, 4});
    // A line chunk cut off by its size, the last of its frame: the packet's
    // bytes past the size are not read, and the next frame is found by the
    // frame's size.
    Chunk cut = LinePixels(5, 0, {21, 22, 23, 24, 25, 26});
    cut.size = 6 + 4 + 3 + 3;
    std::vector<Frame> frames = {
        {{{kColour256, colour}, {18, stamp}, LinePixels(1, 0, {5, 6})}},
        {{LinePixels(2, 0, {7})}, 0xF100},  // not a frame: shown unchanged
        {{cut}},
        {{LinePixels(3, 0, {8}), LinePixels(6, 318, {31, 32, 33, 34})}},  // a packet past the line's end
    };
    Bytes file = FlcFile(frames, FlcHeader{.frames = 9, .speed = 10});  // the file ends after 4 frames
    dir.Write("a.flc", file);
    Prepare();
    EXPECT_EQ(PlayTimed("a.flc", 0), 40000u);  // 4 pictures, not 10
    Bytes expected(kW * kH, 0);
    expected[1 * kW] = 5, expected[1 * kW + 1] = 6;
    expected[5 * kW] = 21, expected[5 * kW + 1] = 22, expected[5 * kW + 2] = 23;
    expected[3 * kW] = 8;
    expected[6 * kW + 318] = 31, expected[6 * kW + 319] = 32;  // and nothing at the start of line 7
    EXPECT_TRUE(ScreenIs(expected));
    EXPECT_EQ(Dac(200), (std::array<int16_t, 3>{1, 2, 3}));
}

TEST(PlayFlc, DamagedChunksNeverReachPastTheFrame) {
    // Random bytes under every chunk type, with sizes that lie; the frame
    // may change anyhow but the call must come back with the screen whole.
    std::mt19937 random(5);
    GameDir dir;
    for (int round = 0; round < 40; ++round) {
        std::vector<Frame> frames;
        for (int f = 0; f < 3; ++f) {
            Frame frame;
            for (uint16_t type : {kColour256, kColour64, kDeltaFli, kDeltaFlc, kByteRun, kFliCopy}) {
                Bytes data(random() % 3000);
                for (uint8_t& b : data) b = uint8_t(random() % 4 == 0 ? 0xFF : random());
                Chunk c{type, data};
                if (random() % 3 == 0) c.size = int64_t(random() % 5000);
                frame.chunks.push_back(c);
            }
            frames.push_back(frame);
        }
        dir.Write("a.flc", FlcFile(frames));
        Prepare();
        ASSERT_NO_THROW(tudo::PlayFlc("a.flc", 0)) << round;
    }
}

TEST(PlayFlc, APacketCutShortByItsChunkShowsColourZeroForWhatIsMissing) {
    // After a frame of a pattern, each chunk ends inside a packet of literal
    // pixels, or runs past the line's end: the pixels the chunk holds show,
    // the packet's missing ones are colour 0, nothing past the line's end is
    // written, and the rest of the frame is the pattern still.
    struct Case {
        const char* what;
        uint16_t type;
        Bytes data;
        int line, x;
        Bytes shown;
    } cases[] = {
        {"DELTA_FLI", kDeltaFli, {5, 0, 1, 0, 1, 10, 6, 1, 2, 3}, 5, 10, {1, 2, 3, 0, 0, 0}},
        {"BYTE_RUN", kByteRun, {1, 256 - 6, 4, 5}, 0, 0, {4, 5, 0, 0, 0, 0}},
        {"DELTA_FLC", kDeltaFlc, {1, 0, 1, 0, 20, 3, 7, 8, 9}, 0, 20, {7, 8, 9, 0, 0, 0}},
        {"DELTA_FLC odd", kDeltaFlc, {1, 0, 1, 0, 20, 2, 7, 8, 9}, 0, 20, {7, 8, 9, 0}},
        // Two pairs repeated from x = 319: only the first pixel fits.
        {"DELTA_FLC pairs at the edge", kDeltaFlc, {1, 0, 2, 0, 255, 0, 64, 256 - 2, 11, 12}, 0, 319, {11}},
        {"BYTE_RUN at the edge", kByteRun, {1, 120, 1, 120, 2, 79, 3, 256 - 4, 6, 7, 8, 9}, 0, 319, {6}},
    };
    GameDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("a.flc", FlcFile({{{{kFliCopy, Pattern()}}}, {{{c.type, c.data}}}}));
        Prepare();
        tudo::PlayFlc("a.flc", 0);
        Bytes expected = Pattern();
        if (c.type == kByteRun) {
            // A line of BYTE_RUN is whole: what comes before x is the runs.
            if (c.x == 319) {
                std::memset(&expected[0], 1, 120);
                std::memset(&expected[120], 2, 120);
                std::memset(&expected[240], 3, 79);
            }
        }
        std::copy(c.shown.begin(), c.shown.end(), expected.begin() + c.line * kW + c.x);
        EXPECT_TRUE(ScreenIs(expected));
    }
}
