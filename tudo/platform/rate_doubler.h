// Doubles the frame rate of a stereo stream (left and right interleaved),
// so that the music can be synthesised at half the sound device's rate.
// Every other output frame is an input frame as it was; the frames between
// are drawn by a half-band filter, flat (within 0.1 dB) up to 0.43 of the
// input rate, which keeps the mirror images of all below that 60 dB down. The
// doubler keeps its look-back and the frame it still owes across calls, so
// a stream doubled in pieces of any size is the same as one doubled whole.
#pragma once
#include <array>

namespace tudo::platform {

// Input frames on each side of a drawn frame that the filter weighs.
constexpr int kDoublerReach = 16;
// Input frames the doubler takes into its window at a time.
constexpr int kDoublerPiece = 256;

struct RateDoubler {
    // The filter's weights for the frames 0.5, 1.5, ... frames away.
    std::array<float, kDoublerReach> taps{};
    // The last 2 * kDoublerReach - 1 input frames, oldest first (silence
    // before the stream began), then room for a piece of new ones.
    std::array<float, 2 * (2 * kDoublerReach - 1 + kDoublerPiece)> window{};
    // A drawn frame that did not fit into the last call's output.
    bool owes = false;
    float owed[2] = {0, 0};
};

// A doubler at the start of a stream.
RateDoubler NewRateDoubler();

// How many input frames the next `outFrames` output frames need.
int InputFramesFor(const RateDoubler& d, int outFrames);

// Writes `outFrames` output frames from `in`, which holds the
// InputFramesFor(d, outFrames) input frames that follow the last call's.
void DoubleRate(RateDoubler& d, const float* in, int inFrames, float* out, int outFrames);

}  // namespace tudo::platform
