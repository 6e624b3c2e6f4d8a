// The window's own scaler: the smooth look is the integer upscale followed
// by one linear scale to 4:3, the sharp look repeats whole rows and columns,
// the border stays black, and the mouse lands on the pixel drawn under it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tudo/platform/window.h"

namespace tudo::platform {
namespace {

struct Picture {
    std::vector<uint32_t> pixels;
    int width, height;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// A palette whose entry i is (i, 2i, 3i) in 6 bits, wrapped.
std::vector<uint8_t> RampDac() {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 256; ++i)
        for (int k = 0; k < 3; ++k) dac[size_t(i * 3 + k)] = uint8_t((i * (k + 1)) & 63);
    return dac;
}

uint32_t Colour(const std::vector<uint8_t>& dac, int index) {
    auto c = [&](int k) { uint32_t v = dac[size_t(index * 3 + k)]; return v << 2 | v >> 4; };
    return 0xFF000000u | c(0) << 16 | c(1) << 8 | c(2);
}

Picture Draw(const std::vector<uint8_t>& screen, int w, int h, Look look, int pad = 0) {
    FrameScaler scaler;
    PrepareScaler(scaler, w, h, look);
    Picture p{std::vector<uint32_t>(size_t(w + pad) * h, 0x12345678u), w + pad, h};
    ScaleFrame(scaler, screen.data(), RampDac().data(), p.pixels.data(), w + pad);
    return p;
}

// Reference of the smooth look, in floating point: the screen upscaled
// `scale` times, then sampled linearly at each window pixel's centre.
double SmoothChannel(const std::vector<uint8_t>& screen, const std::vector<uint8_t>& dac, int scale,
                     int vw, int vh, int x, int y, int shift) {
    auto axis = [&](int i, int count, int size, int& a, int& b, double& f) {
        double up = double(count) * scale;
        double at = (i + 0.5) * up / size - 0.5;
        at = std::max(0.0, std::min(at, up - 1));
        int i0 = int(at);
        int i1 = std::min(i0 + 1, int(up) - 1);
        f = at - i0;
        a = i0 / scale;
        b = i1 / scale;
    };
    int x0, x1, y0, y1;
    double fx, fy;
    axis(x, 320, vw, x0, x1, fx);
    axis(y, 200, vh, y0, y1, fy);
    auto ch = [&](int sx, int sy) { return double((Colour(dac, screen[size_t(sy * 320 + sx)]) >> shift) & 255); };
    double top = ch(x0, y0) * (1 - fx) + ch(x1, y0) * fx;
    double bottom = ch(x0, y1) * (1 - fx) + ch(x1, y1) * fx;
    return top * (1 - fy) + bottom * fy;
}

std::vector<uint8_t> Pattern() {
    std::vector<uint8_t> screen(64000);
    for (int i = 0; i < 64000; ++i) screen[size_t(i)] = uint8_t((i * 7) ^ (i / 320 * 13));
    return screen;
}

TEST(WindowScale, SmoothLookIsTheIntegerUpscaleScaledLinearly) {
    const auto screen = Pattern();
    const auto dac = RampDac();
    struct Case { int w, h; };
    for (Case c : {Case{960, 720}, Case{640, 480}, Case{1280, 960}, Case{800, 600}, Case{1000, 700}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Picture p = Draw(screen, c.w, c.h, Look::kSmooth);
        Viewport v = ViewportFor(c.w, c.h);
        int scale = std::max(1, std::min(v.w / 320, v.h / 200));
        int worst = 0;
        for (int y = 0; y < v.h; y += 1)
            for (int x = 0; x < v.w; x += 7)
                for (int shift : {0, 8, 16}) {
                    double want = SmoothChannel(screen, dac, scale, v.w, v.h, x, y, shift);
                    int got = int((p.At(v.x + x, v.y + y) >> shift) & 255);
                    worst = std::max(worst, int(std::lround(std::fabs(got - want))));
                }
        // 7-bit weights (up to 2 off on each axis), each mix truncated.
        EXPECT_LE(worst, 6);
    }
}

TEST(WindowScale, SmoothLookAt960x720KeepsColumnsAndMixesOnlyNeighbouringRows) {
    std::vector<uint8_t> screen(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[size_t(y * 320 + x)] = uint8_t(y % 2 ? 200 : 10);
    Picture p = Draw(screen, 960, 720, Look::kSmooth);
    const auto dac = RampDac();
    int pure = 0;
    for (int y = 0; y < 720; ++y) {
        uint32_t c = p.At(0, y);
        for (int x = 1; x < 960; ++x) ASSERT_EQ(p.At(x, y), c) << x << "," << y;
        if (c == Colour(dac, 10) || c == Colour(dac, 200)) ++pure;
    }
    // Three of every six window rows fall inside one upscaled screen row.
    EXPECT_GT(pure, 720 / 2);
    EXPECT_LT(pure, 720);
}

TEST(WindowScale, SharpLookRepeatsWholeRowsInAFixedPattern) {
    std::vector<uint8_t> screen(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[size_t(y * 320 + x)] = uint8_t(y);
    Picture p = Draw(screen, 960, 720, Look::kSharp);
    const auto dac = RampDac();
    std::vector<int> repeats(200, 0);
    int last = -1;
    for (int y = 0; y < 720; ++y) {
        // Rows go down the screen one at a time, none skipped, none mixed.
        int row = -1;
        for (int i = std::max(0, last); i <= std::min(199, last + 1); ++i)
            if (p.At(0, y) == Colour(dac, i)) row = i;
        ASSERT_NE(row, -1) << "window row " << y << " is not screen row " << last << " or the next";
        for (int x = 0; x < 960; ++x) ASSERT_EQ(p.At(x, y), p.At(0, y));
        ++repeats[size_t(row)];
        last = row;
    }
    // 720 rows for 200: each screen row 3 or 4 times, the same way every 5.
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(repeats[size_t(i)] == 3 || repeats[size_t(i)] == 4) << i;
        if (i >= 5) {
            EXPECT_EQ(repeats[size_t(i)], repeats[size_t(i - 5)]) << i;
        }
    }
}

TEST(WindowScale, OutsideTheViewportIsBlackAndThePitchIsKept) {
    const auto screen = Pattern();
    struct Case { int w, h; };
    for (Case c : {Case{1200, 720}, Case{960, 900}}) {
        for (Look look : {Look::kSmooth, Look::kSharp}) {
            Picture p = Draw(screen, c.w, c.h, look, 16);
            Viewport v = ViewportFor(c.w, c.h);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < p.width; ++x) {
                    bool inside = x >= v.x && x < v.x + v.w && y >= v.y && y < v.y + v.h;
                    if (x >= c.w) {
                        ASSERT_EQ(p.At(x, y), 0x12345678u) << "past the row at " << x << "," << y;
                    } else if (!inside) {
                        ASSERT_EQ(p.At(x, y) & 0xFFFFFFu, 0u) << x << "," << y;
                    }
                }
        }
    }
}

// The mouse reads the screen pixel drawn under it: wherever a window pixel
// shows one screen pixel unmixed, that is the one WindowToScreen names.
TEST(WindowScale, TheMouseLandsOnThePixelDrawnUnderIt) {
    std::vector<uint8_t> screen(64000);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[size_t(y * 320 + x)] = uint8_t(x * 3 + y * 17);
    std::vector<uint8_t> dac(768, 0);
    for (int i = 0; i < 256; ++i) dac[size_t(i * 3)] = uint8_t(i & 63), dac[size_t(i * 3 + 1)] = uint8_t(i >> 6);
    struct Case { int w, h; };
    for (Case c : {Case{960, 720}, Case{1000, 700}, Case{640, 480}, Case{1920, 1080}, Case{333, 250}}) {
        for (Look look : {Look::kSmooth, Look::kSharp}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (look == Look::kSharp ? " sharp" : " smooth"));
            FrameScaler scaler;
            PrepareScaler(scaler, c.w, c.h, look);
            std::vector<uint32_t> pixels(size_t(c.w) * c.h);
            ScaleFrame(scaler, screen.data(), dac.data(), pixels.data(), c.w);
            const Viewport& v = scaler.view;
            int checked = 0, misses = 0;
            for (int y = 0; y < v.h; ++y)
                for (int x = 0; x < v.w; ++x) {
                    if (scaler.rows[size_t(y)].weight || scaler.columns[size_t(x)].weight) continue;
                    int sx, sy;
                    WindowToScreen(v, v.x + x, v.y + y, sx, sy);
                    ++checked;
                    if (pixels[size_t(v.y + y) * c.w + v.x + x] != Colour(dac, screen[size_t(sy * 320 + sx)])) ++misses;
                }
            if (look == Look::kSharp) {
                EXPECT_EQ(checked, v.w * v.h);
            } else {
                EXPECT_GT(checked, 0);
            }
            EXPECT_EQ(misses, 0);
        }
    }
}

// A frame already on the window is skipped; a changed pixel, a changed
// colour or a window that lost its pixels is drawn again.
TEST(WindowScale, OnlyAFrameNotAlreadyShownIsDrawn) {
    auto screen = Pattern();
    auto dac = RampDac();
    ShownFrame shown;
    EXPECT_FALSE(IsShown(shown, screen.data(), dac.data())) << "a new window shows nothing";
    RecordShown(shown, screen.data(), dac.data());
    EXPECT_TRUE(IsShown(shown, screen.data(), dac.data()));
    struct Change { const char* what; size_t screenAt; size_t dacAt; };
    for (Change c : {Change{"last pixel", 63999, 768}, Change{"first pixel", 0, 768},
                     Change{"last colour", 64000, 767}, Change{"a green", 64000, 1}}) {
        SCOPED_TRACE(c.what);
        auto s = screen;
        auto d = dac;
        if (c.screenAt < s.size()) s[c.screenAt] ^= 1;
        if (c.dacAt < d.size()) d[c.dacAt] ^= 1;
        EXPECT_FALSE(IsShown(shown, s.data(), d.data()));
    }
    shown.known = false;
    EXPECT_FALSE(IsShown(shown, screen.data(), dac.data())) << "an exposed window is drawn again";
}

}  // namespace
}  // namespace tudo::platform
