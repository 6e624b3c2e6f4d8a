// Where the picture sits in the window in each fit (4:3, 16:10, whole-pixel
// blocks), that the mouse reads the pixel drawn under it in each, and how
// the hand's motion moves the pointer within its range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tudo/platform/pointer_motion.h"
#include "tudo/platform/window.h"

namespace tudo::platform {
namespace {

std::string Name(int w, int h, Fit fit) {
    return std::to_string(w) + "x" + std::to_string(h) + (fit.wide ? " 16:10" : " 4:3") +
           (fit.integer ? " integer" : "");
}

const Fit kFits[] = {Fit{false, false}, Fit{true, false}, Fit{false, true}, Fit{true, true}};

// Every size from a small window to a large monitor, odd sizes among them.
std::vector<std::pair<int, int>> ManySizes() {
    std::vector<std::pair<int, int>> sizes;
    for (int w = 320; w <= 3900; w += 137)
        for (int h = 200; h <= 2200; h += 89) sizes.push_back({w, h});
    for (auto s : {std::pair{1920, 1080}, {1280, 1024}, {2560, 1440}, {3840, 2160}, {1366, 768}, {800, 600}})
        sizes.push_back(s);
    return sizes;
}

TEST(WindowFit, EveryFitIsCentredInsideTheWindowWithItsShape) {
    for (auto [w, h] : ManySizes())
        for (Fit fit : kFits) {
            SCOPED_TRACE(Name(w, h, fit));
            const Viewport v = ViewportFor(w, h, fit);
            ASSERT_GE(v.x, 0);
            ASSERT_GE(v.y, 0);
            ASSERT_LE(v.x + v.w, w);
            ASSERT_LE(v.y + v.h, h);
            // Centred: the bars on either side differ by a pixel at most.
            ASSERT_LE(std::abs((w - v.x - v.w) - v.x), 1);
            ASSERT_LE(std::abs((h - v.y - v.h) - v.y), 1);
            if (!fit.integer) {
                // It fills the window one way, and keeps the shape within a pixel.
                ASSERT_TRUE(v.w == w || v.h == h);
                const int across = fit.wide ? 16 : 4, down = fit.wide ? 10 : 3;
                ASSERT_LT(std::abs(v.w * down - v.h * across), across + down);
                continue;
            }
            const int kx = v.w / 320, ky = v.h / 200;
            ASSERT_EQ(v.w % 320, 0);
            ASSERT_EQ(v.h % 200, 0);
            if (fit.wide) {
                // Square blocks, the largest that fit.
                ASSERT_EQ(kx, ky);
                ASSERT_EQ(kx, std::min(w / 320, h / 200));
            } else {
                // Blocks as near 1.2 times as tall as wide as whole pixels
                // allow, and no row taller could have fitted with them.
                const double shape = double(ky) / kx;
                for (int other : {kx - 1, kx + 1})
                    if (other >= 1 && other * 320 <= w) {
                        ASSERT_LE(std::abs(shape - 1.2), std::abs(double(ky) / other - 1.2) + 1e-9) << other;
                    }
                ASSERT_TRUE((ky + 1) * 200 > h || kx * 320 == w - w % 320);
            }
        }
}

TEST(WindowFit, WholePixelBlocksAtKnownSizes) {
    struct Case {
        int w, h;
        bool wide;
        Viewport want;
    };
    const Case cases[] = {
        {960, 720, false, {0, 60, 960, 600}},        // 3 by 3: 3.6 rows would not fit
        {1920, 1080, false, {320, 40, 1280, 1000}},  // 4 by 5
        {1600, 1200, false, {0, 0, 1600, 1200}},     // 5 by 6, exactly 4:3
        {2560, 1440, false, {320, 20, 1920, 1400}},  // 6 by 7
        {700, 1000, false, {30, 300, 640, 400}},     // the width allows 2, so 2 by 2
        {1920, 1080, true, {160, 40, 1600, 1000}},   // 5 by 5
        {959, 719, true, {159, 159, 640, 400}},     // just short of 3 by 3
        {320, 200, true, {0, 0, 320, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.w, c.h, Fit{c.wide, true}));
        const Viewport v = ViewportFor(c.w, c.h, Fit{c.wide, true});
        EXPECT_EQ(v.x, c.want.x);
        EXPECT_EQ(v.y, c.want.y);
        EXPECT_EQ(v.w, c.want.w);
        EXPECT_EQ(v.h, c.want.h);
    }
    // Smaller than one screen pixel per window pixel: the plain fit.
    for (bool wide : {false, true}) {
        const Viewport v = ViewportFor(300, 190, Fit{wide, true});
        const Viewport plain = ViewportFor(300, 190, Fit{wide, false});
        EXPECT_EQ(v.w, plain.w);
        EXPECT_EQ(v.h, plain.h);
    }
    // The 4:3 fit as it always was.
    const Viewport v = ViewportFor(1280, 1024);
    EXPECT_EQ(v.y, 32);
    EXPECT_EQ(v.h, 960);
    const Viewport wide = ViewportFor(1280, 1024, Fit{true, false});
    EXPECT_EQ(wide.y, 112);
    EXPECT_EQ(wide.h, 800);
}

std::vector<uint8_t> Dac() {
    std::vector<uint8_t> dac(768, 0);
    for (int i = 0; i < 256; ++i) dac[size_t(i * 3)] = uint8_t(i & 63), dac[size_t(i * 3 + 1)] = uint8_t(i >> 6);
    return dac;
}

uint32_t Colour(const std::vector<uint8_t>& dac, int index) {
    auto c = [&](int k) { uint32_t v = dac[size_t(index * 3 + k)]; return v << 2 | v >> 4; };
    return 0xFF000000u | c(0) << 16 | c(1) << 8 | c(2);
}

// Whole-pixel blocks are sharp in either look: each screen pixel is one
// block of one colour, and the mouse anywhere on a block reads its pixel.
TEST(WindowFit, WholePixelBlocksAreDrawnAndReadAsBlocks) {
    std::vector<uint8_t> screen(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[size_t(y * 320 + x)] = uint8_t(x * 3 + y * 17);
    const auto dac = Dac();
    struct Case {
        int w, h;
        bool wide;
    };
    for (Case c : {Case{1920, 1080, false}, Case{1000, 700, true}, Case{960, 720, false}}) {
        for (Look look : {Look::kSmooth, Look::kSharp}) {
            SCOPED_TRACE(Name(c.w, c.h, Fit{c.wide, true}) + (look == Look::kSharp ? " sharp" : " smooth"));
            FrameScaler scaler;
            scaler.fit = Fit{c.wide, true};
            PrepareScaler(scaler, c.w, c.h, look);
            std::vector<uint32_t> pixels(size_t(c.w) * c.h);
            ScaleFrame(scaler, screen.data(), dac.data(), pixels.data(), c.w);
            const Viewport& v = scaler.view;
            ASSERT_EQ(v.w % 320, 0);
            const int kx = v.w / 320, ky = v.h / 200;
            int misses = 0;
            for (int y = 0; y < v.h; ++y)
                for (int x = 0; x < v.w; ++x) {
                    const int sx = x / kx, sy = y / ky;
                    if (pixels[size_t(v.y + y) * c.w + v.x + x] != Colour(dac, screen[size_t(sy * 320 + sx)])) ++misses;
                    int mx, my;
                    WindowToScreen(v, v.x + x, v.y + y, mx, my);
                    if (mx != sx || my != sy) ++misses;
                }
            EXPECT_EQ(misses, 0);
            // Black bars around.
            for (int y = 0; y < c.h; y += 7)
                for (int x = 0; x < c.w; x += 3) {
                    const bool inside = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
                    if (!inside) {
                        ASSERT_EQ(pixels[size_t(y) * c.w + x] & 0xFFFFFFu, 0u) << x << "," << y;
                    }
                }
        }
    }
}

// In every fit the mouse maps onto the screen at the viewport's edges and
// past them: its corners are the screen's, outside clamps to the edge.
TEST(WindowFit, TheMouseMapsToTheScreenInEveryFit) {
    for (auto [w, h] : {std::pair{960, 720}, {1280, 1024}, {1000, 600}, {1920, 1080}, {333, 250}})
        for (Fit fit : kFits) {
            SCOPED_TRACE(Name(w, h, fit));
            const Viewport v = ViewportFor(w, h, fit);
            struct Probe {
                int wx, wy, sx, sy, slack;
            };
            const Probe probes[] = {
                {v.x, v.y, 0, 0, 0},
                {v.x + v.w - 1, v.y + v.h - 1, 319, 199, 0},
                {0, 0, 0, 0, 0},
                {w - 1, h - 1, 319, 199, 0},
                {v.x + v.w / 2, v.y + v.h / 2, 160, 100, 1},  // odd sizes round down
            };
            for (const Probe& p : probes) {
                int sx, sy;
                WindowToScreen(v, p.wx, p.wy, sx, sy);
                EXPECT_NEAR(sx, p.sx, p.slack) << p.wx << "," << p.wy;
                EXPECT_NEAR(sy, p.sy, p.slack) << p.wx << "," << p.wy;
            }
        }
}

TEST(PointerMotion, WholePixelsAccumulateAndEdgesLetGo) {
    struct Step {
        int64_t motion;
        int32_t want;
        int64_t rest;
    };
    // Three window pixels to a screen pixel (960 wide), range 1..253.
    struct Case {
        const char* what;
        int32_t start;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"thirds add up", 100, {{320, 100, 320}, {320, 100, 640}, {320, 101, 0}}},
        {"left moves as right does", 100, {{-320, 100, -320}, {-640, 99, 0}}},
        {"a big move", 100, {{960 * 30, 130, 0}}},
        {"pushed past the right edge, back at once", 250,
         {{960 * 10, 253, 0}, {960 * 10, 253, 0}, {-960, 252, 0}}},
        {"pushed past the left edge, back at once", 3, {{-960 * 50, 1, 0}, {960, 2, 0}}},
        {"a pointer outside the range starts at its edge", 300, {{0, 253, 0}, {-960, 252, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int64_t rest = 0;
        int32_t at = c.start;
        for (const Step& s : c.steps) {
            at = MoveAlong(rest, at, 1, 253, s.motion, 960);
            EXPECT_EQ(at, s.want);
            EXPECT_EQ(rest, s.rest);
        }
    }
    // A range given backwards is one point.
    int64_t rest = 0;
    EXPECT_EQ(MoveAlong(rest, 50, 40, 30, 960 * 5, 960), 40);
}

// One window pixel of motion is one window pixel of pointer travel: a
// motion across the viewport crosses the screen, in every window, high-DPI
// ones too, and the pointer reaches both ends of its range.
TEST(PointerMotion, AMotionAcrossThePictureCrossesTheScreen) {
    struct Case {
        int windowW, windowH, pixelW, pixelH;
    };
    for (Case c : {Case{960, 720, 960, 720}, Case{1000, 600, 1000, 600}, Case{1920, 1080, 1920, 1080},
                   Case{500, 300, 1000, 600}, Case{333, 250, 333, 250}}) {
        const Viewport v = ViewportFor(c.pixelW, c.pixelH);
        SCOPED_TRACE(std::to_string(c.windowW) + "x" + std::to_string(c.windowH) + " on " + std::to_string(c.pixelW));
        const PointerGeometry g{c.windowW, c.windowH, c.pixelW, c.pixelH, v.w, v.h};
        // The viewport in window points.
        const int acrossPoints = v.w * c.windowW / c.pixelW, downPoints = v.h * c.windowH / c.pixelH;
        PointerRest rest;
        int32_t x = 0, y = 0;
        // A quarter, in steps of two points, as a hand moves.
        for (int i = 0; i < acrossPoints / 8; ++i) MovePointer(rest, g, 2, 0, 0, 319, 0, 199, x, y);
        for (int i = 0; i < downPoints / 8; ++i) MovePointer(rest, g, 0, 2, 0, 319, 0, 199, x, y);
        EXPECT_NEAR(x, 80, 2);
        EXPECT_NEAR(y, 50, 2);
        MovePointer(rest, g, acrossPoints * 2, downPoints * 2, 0, 319, 0, 199, x, y);
        EXPECT_EQ(x, 319);
        EXPECT_EQ(y, 199);
        MovePointer(rest, g, -acrossPoints * 2, -downPoints * 2, 1, 302, 1, 185, x, y);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 1);
        // And back by half the picture from the edge lands in the middle.
        MovePointer(rest, g, acrossPoints / 2, downPoints / 2, 0, 319, 0, 199, x, y);
        EXPECT_NEAR(x, 161, 2);
        EXPECT_NEAR(y, 101, 2);
    }
}

}  // namespace
}  // namespace tudo::platform
