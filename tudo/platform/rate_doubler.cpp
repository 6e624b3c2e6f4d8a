// The music's rate doubler: a half-band filter of 63 taps, a sinc under a
// Kaiser window, of which only the 32 that fall on input frames are worked
// out for each drawn frame (the others are zero, or the frame itself).
#include "tudo/platform/rate_doubler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace tudo::platform {
namespace {

// The window's shape: 5.65 puts its side lobes 60 dB down.
constexpr double kKaiserBeta = 5.65;
constexpr int kLookBack = 2 * kDoublerReach - 1;

// The frame halfway between window frames `at` and `at + 1`.
void DrawBetween(const RateDoubler& d, int at, float* out) {
    const float* w = d.window.data();
    float left = 0, right = 0;
    for (int j = 0; j < kDoublerReach; ++j) {
        const float* before = w + 2 * (at - j);
        const float* after = w + 2 * (at + 1 + j);
        left += d.taps[size_t(j)] * (before[0] + after[0]);
        right += d.taps[size_t(j)] * (before[1] + after[1]);
    }
    out[0] = left;
    out[1] = right;
}

}  // namespace

RateDoubler NewRateDoubler() {
    RateDoubler d;
    // The tap 2j + 1 half-frames away, on each side: sin(pi x / 2) / (pi x / 2)
    // of the distance x in output frames, shaped by the window over the
    // filter's whole length; scaled so that a steady level stays the same.
    const double half = 2.0 * kDoublerReach;
    double sum = 0;
    for (int j = 0; j < kDoublerReach; ++j) {
        const double x = 2 * j + 1;
        const double sinc = std::sin(std::numbers::pi * x / 2) / (std::numbers::pi * x / 2);
        const double window = std::cyl_bessel_i(0.0, kKaiserBeta * std::sqrt(1 - (x / half) * (x / half))) /
                              std::cyl_bessel_i(0.0, kKaiserBeta);
        d.taps[size_t(j)] = float(sinc * window);
        sum += 2 * sinc * window;
    }
    for (float& t : d.taps) t = float(t / sum);
    return d;
}

int InputFramesFor(const RateDoubler& d, int outFrames) { return std::max(0, (outFrames - (d.owes ? 1 : 0) + 1) / 2); }

void DoubleRate(RateDoubler& d, const float* in, int inFrames, float* out, int outFrames) {
    if (outFrames > 0 && d.owes) {
        out[0] = d.owed[0];
        out[1] = d.owed[1];
        out += 2;
        --outFrames;
        d.owes = false;
    }
    float* w = d.window.data();
    while (inFrames > 0) {
        const int piece = std::min(inFrames, kDoublerPiece);
        std::memcpy(w + 2 * kLookBack, in, sizeof(float) * 2 * size_t(piece));
        // A new frame at window frame kLookBack + i completes the look-ahead
        // of the frame kDoublerReach before it, which goes out as it is,
        // followed by the frame drawn after it.
        for (int i = 0; i < piece; ++i) {
            const int at = kDoublerReach - 1 + i;
            out[0] = w[2 * at];
            out[1] = w[2 * at + 1];
            if (outFrames >= 2) {
                DrawBetween(d, at, out + 2);
                out += 4;
                outFrames -= 2;
            } else {
                DrawBetween(d, at, d.owed);
                d.owes = true;
                out += 2;
                outFrames -= 1;
            }
        }
        std::memmove(w, w + 2 * piece, sizeof(float) * 2 * kLookBack);
        in += 2 * piece;
        inFrames -= piece;
    }
}

}  // namespace tudo::platform
