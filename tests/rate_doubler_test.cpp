// The music's rate doubler: tones keep their pitch and level with their
// mirror images far down, the input frames pass as they were, and a stream
// doubled in pieces of any size is the one doubled whole.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "tudo/platform/rate_doubler.h"

using tudo::platform::DoubleRate;
using tudo::platform::InputFramesFor;
using tudo::platform::kDoublerReach;
using tudo::platform::NewRateDoubler;
using tudo::platform::RateDoubler;

namespace {

constexpr int kLowRate = 22050, kHighRate = 44100;

// `frames` stereo frames at the low rate: a sine of `leftHz` on the left and
// one of `rightHz` on the right, both of `level`.
std::vector<float> Tones(double leftHz, double rightHz, double level, int frames) {
    std::vector<float> out(2 * size_t(frames));
    for (int i = 0; i < frames; ++i) {
        out[2 * size_t(i)] = float(level * std::sin(2 * std::numbers::pi * leftHz * i / kLowRate));
        out[2 * size_t(i) + 1] = float(level * std::sin(2 * std::numbers::pi * rightHz * i / kLowRate));
    }
    return out;
}

// The stream doubled in calls of `sizes` output frames, taken in turn until
// `outFrames` are out.
std::vector<float> DoubledInPieces(const std::vector<float>& in, int outFrames, const std::vector<int>& sizes) {
    RateDoubler d = NewRateDoubler();
    std::vector<float> out(2 * size_t(outFrames));
    int done = 0, taken = 0;
    for (size_t k = 0; done < outFrames; ++k) {
        const int size = std::min(sizes[k % sizes.size()], outFrames - done);
        const int needed = InputFramesFor(d, size);
        EXPECT_LE(2 * size_t(taken + needed), in.size());
        DoubleRate(d, in.data() + 2 * taken, needed, out.data() + 2 * done, size);
        taken += needed;
        done += size;
    }
    // Every input frame gives two output frames, the last perhaps still owed.
    EXPECT_EQ(taken, (outFrames + 1) / 2);
    return out;
}

// The level of the tone of `hz` in one channel of high-rate frames from
// `from` on, over one second: whole cycles of every whole-Hz tone.
double LevelAt(const std::vector<float>& out, int channel, int from, double hz) {
    std::complex<double> sum = 0;
    for (int i = 0; i < kHighRate; ++i)
        sum += double(out[2 * size_t(from + i) + size_t(channel)]) *
               std::polar(1.0, -2 * std::numbers::pi * hz * i / kHighRate);
    return 2 * std::abs(sum) / kHighRate;
}

double Db(double ratio) { return 20 * std::log10(ratio); }

}  // namespace

// Flat to 0.43 of the low rate; the image of a tone, mirrored about the low
// rate's half, is where a poor doubler leaves what it adds.
TEST(RateDoubler, ToneKeepsItsPitchAndLevelAndItsImageIsFarDown) {
    struct Case {
        double leftHz, rightHz, level;
    } cases[] = {
        {440, 1000, 0.5}, {100, 5000, 0.8}, {8000, 60, 0.3}, {9400, 7000, 0.5}, {3000, 9400, 1.0},
    };
    // Input frames the filter needs to settle after the tones' onset.
    const int settle = 4 * kDoublerReach;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.leftHz << " Hz left, " << c.rightHz << " Hz right");
        const std::vector<float> in = Tones(c.leftHz, c.rightHz, c.level, kLowRate + settle);
        const std::vector<float> out = DoubledInPieces(in, kHighRate + 2 * settle, {kHighRate + 2 * settle});
        const double hz[2] = {c.leftHz, c.rightHz};
        for (int channel = 0; channel < 2; ++channel) {
            SCOPED_TRACE(channel ? "right" : "left");
            EXPECT_NEAR(Db(LevelAt(out, channel, 2 * settle, hz[channel]) / c.level), 0.0, 0.1);
            EXPECT_LT(Db(LevelAt(out, channel, 2 * settle, kLowRate - hz[channel]) / c.level), -60.0);
            // The other channel's tone does not leak across.
            EXPECT_LT(Db(LevelAt(out, channel, 2 * settle, hz[1 - channel]) / c.level), -80.0);
        }
    }
}

// Every other output frame is an input frame as it was, kDoublerReach input
// frames late; a steady level stays the same in between.
TEST(RateDoubler, InputFramesPassAsTheyWereAndASteadyLevelStays) {
    std::vector<float> in = Tones(1234, 567, 0.7, 500);
    for (int i = 300; i < 500; ++i) in[2 * size_t(i)] = in[2 * size_t(i) + 1] = -0.25f;
    const std::vector<float> out = DoubledInPieces(in, 1000, {1000});
    for (int i = 0; i + kDoublerReach < 500; ++i) {
        ASSERT_EQ(out[2 * size_t(2 * (i + kDoublerReach))], in[2 * size_t(i)]) << "frame " << i;
        ASSERT_EQ(out[2 * size_t(2 * (i + kDoublerReach)) + 1], in[2 * size_t(i) + 1]) << "frame " << i;
    }
    // Before the stream the doubler heard silence.
    for (int i = 0; i < 2 * kDoublerReach; i += 2) EXPECT_EQ(out[2 * size_t(i)], 0.0f) << "frame " << i;
    for (int i = 2 * (300 + 2 * kDoublerReach); i < 1000; ++i) {
        EXPECT_NEAR(out[2 * size_t(i)], -0.25f, 1e-5) << "frame " << i;
        EXPECT_NEAR(out[2 * size_t(i) + 1], -0.25f, 1e-5) << "frame " << i;
    }
}

// The sound card's buffers may be of any size: the doubler owes the frame
// that did not fit and keeps its look-back, so no buffer's edge is heard.
TEST(RateDoubler, PiecesOfAnySizeMakeTheStreamDoubledWhole) {
    const int outFrames = 20000;
    const std::vector<float> in = Tones(1000, 3000, 0.5, outFrames / 2);
    const std::vector<float> whole = DoubledInPieces(in, outFrames, {outFrames});
    const std::vector<std::vector<int>> pieces = {
        {1}, {2}, {3}, {1024}, {1023}, {1025, 1}, {1, 1, 2, 7, 0, 511, 1024}, {600, 513}, {5000},
    };
    for (const std::vector<int>& sizes : pieces) {
        SCOPED_TRACE(testing::Message() << "pieces from " << sizes.front() << ", " << sizes.size() << " sizes");
        const std::vector<float> pieced = DoubledInPieces(in, outFrames, sizes);
        ASSERT_EQ(pieced, whole);
    }
    // And that stream is smooth: once the filter has heard the tones' onset,
    // no step between two frames is steeper than the tone's own.
    const double steepest[2] = {0.5 * 2 * std::numbers::pi * 1000 / kHighRate,
                                0.5 * 2 * std::numbers::pi * 3000 / kHighRate};
    for (int i = 8 * kDoublerReach; i < outFrames; ++i)
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_LE(std::abs(whole[2 * size_t(i) + size_t(channel)] - whole[2 * size_t(i - 1) + size_t(channel)]),
                      steepest[channel] * 1.01)
                << "frame " << i << (channel ? " right" : " left");
}

// How many input frames a call needs follows from whether a frame is owed.
TEST(RateDoubler, AsksForTheInputFramesItNeeds) {
    struct Step {
        int outFrames, inFrames;
    } steps[] = {
        {0, 0}, {1, 1}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {1, 0}, {0, 0}, {2, 1}, {1025, 513}, {1, 0},
    };
    RateDoubler d = NewRateDoubler();
    const std::vector<float> in(2 * 600, 0.1f);
    std::vector<float> out(2 * 1100);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.outFrames);
        ASSERT_EQ(InputFramesFor(d, s.outFrames), s.inFrames);
        DoubleRate(d, in.data(), s.inFrames, out.data(), s.outFrames);
    }
}
