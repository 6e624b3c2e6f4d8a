// The scaler's rows: every window pixel is its row's and column's taps mixed
// (whichever of its fast paths draws it), a frame is taken row by row with
// the rows that changed marked, and drawing only those rows gives the
// picture a whole draw gives, touching no other row.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tudo/platform/window.h"

namespace tudo::platform {
namespace {

constexpr uint32_t kUntouched = 0x12345678u;

struct Size {
    int w, h;
    Look look;
    int pad;  // extra pixels at the end of each window row
};

std::string Name(const Size& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h) + (s.look == Look::kSharp ? " sharp" : " smooth") +
           " pad " + std::to_string(s.pad);
}

// Window sizes that take each way through the scaler: every screen column
// 1, 2, 3 or 4 window columns (rows mixed before widening), 6 (widened
// first), columns mixed, uneven sharp columns, black borders, a viewport
// narrower than the screen, rows that start off the 16-byte grid, and rows
// on and off the 32-byte one in turn.
const std::vector<Size>& Sizes() {
    static const std::vector<Size> sizes = {
        {960, 720, Look::kSmooth, 0},  {960, 720, Look::kSmooth, 1}, {960, 720, Look::kSmooth, 4},
        {960, 720, Look::kSharp, 0},
        {640, 480, Look::kSmooth, 0},  {1280, 960, Look::kSmooth, 3}, {320, 240, Look::kSmooth, 0},
        {1920, 1440, Look::kSmooth, 0}, {1000, 700, Look::kSmooth, 0}, {1000, 700, Look::kSharp, 1},
        {1200, 720, Look::kSmooth, 0}, {960, 900, Look::kSharp, 0},   {333, 250, Look::kSmooth, 2},
        {100, 80, Look::kSmooth, 0}};
    return sizes;
}

std::vector<uint8_t> Palette() {
    std::vector<uint8_t> dac(768);
    for (int i = 0; i < 768; ++i) dac[size_t(i)] = uint8_t((i * 37 + i / 3) & 63);
    return dac;
}

std::vector<uint8_t> Noise(uint32_t seed) {
    std::vector<uint8_t> screen(64000);
    for (auto& p : screen) {
        seed = seed * 1664525u + 1013904223u;
        p = uint8_t(seed >> 24);
    }
    return screen;
}

uint32_t Colour(const std::vector<uint8_t>& dac, int index) {
    auto c = [&](int k) { uint32_t v = dac[size_t(index * 3 + k)]; return v << 2 | v >> 4; };
    return 0xFF000000u | c(0) << 16 | c(1) << 8 | c(2);
}

// Each channel of b weighing `weight` out of 128 against a, rounded down.
uint32_t Blend(uint32_t a, uint32_t b, int weight) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        out |= ((ca * uint32_t(128 - weight) + cb * uint32_t(weight)) >> 7) << shift;
    }
    return out;
}

// The window pixel at viewport column x, row y, from the scaler's taps: each
// screen row's columns mixed across first, then the two rows mixed.
uint32_t Expected(const FrameScaler& s, const std::vector<uint8_t>& screen, const std::vector<uint8_t>& dac, int x,
                  int y) {
    const ScaleTap& col = s.columns[size_t(x)];
    const ScaleTap& row = s.rows[size_t(y)];
    auto across = [&](int sy) {
        return Blend(Colour(dac, screen[size_t(sy * 320 + col.first)]), Colour(dac, screen[size_t(sy * 320 + col.second)]),
                     col.weight);
    };
    return Blend(across(row.first), across(row.second), row.weight);
}

struct Window {
    FrameScaler scaler;
    std::vector<uint32_t> pixels;
    int pitch = 0;
    uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(pitch) + size_t(x)]; }
};

// With `wide`, the 32-byte vectors where the processor has them; else the
// 16-byte ones.
Window Open(const Size& s, bool wide = true) {
    Window w;
    PrepareScaler(w.scaler, s.w, s.h, s.look);
    w.scaler.wideVectors = w.scaler.wideVectors && wide;
    w.pitch = s.w + s.pad;
    // One pixel more, so that a pad of one leaves every row off the grid.
    w.pixels.assign(size_t(w.pitch) * s.h + 1, kUntouched);
    return w;
}

// The window's pixels start one pixel in when rows are padded by an odd
// amount, so no row is 16-byte aligned.
uint32_t* Pixels(Window& w, const Size& s) { return w.pixels.data() + (s.pad % 2); }

TEST(WindowRows, EveryPixelIsItsRowAndColumnTapsMixed) {
    const auto screen = Noise(1);
    const auto dac = Palette();
    for (const Size& s : Sizes()) {
        for (const bool wide : {true, false}) {
            SCOPED_TRACE(Name(s) + (wide ? " wide vectors" : " 16-byte vectors"));
            Window w = Open(s, wide);
            ScaleFrame(w.scaler, screen.data(), dac.data(), Pixels(w, s), w.pitch);
            const Viewport& v = w.scaler.view;
            const int shift = s.pad % 2;
            int wrong = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < w.pitch; ++x) {
                    const uint32_t got = w.pixels[size_t(y) * size_t(w.pitch) + size_t(x + shift)];
                    uint32_t want;
                    if (x >= s.w) want = kUntouched;
                    else if (x < v.x || x >= v.x + v.w || y < v.y || y >= v.y + v.h) want = 0;
                    else want = Expected(w.scaler, screen, dac, x - v.x, y - v.y);
                    if (got != want && ++wrong <= 5)
                        ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << got << " instead of " << want;
                }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(WindowRows, AFrameIsTakenWithTheRowsThatDifferMarked) {
    const auto first = Noise(2);
    const auto dac = Palette();
    struct Case {
        const char* what;
        std::vector<int> rows;  // screen rows given a changed pixel
        int colour;             // a palette entry changed, or -1
        int want;               // rows marked
    };
    const std::vector<Case> cases = {
        {"the same frame", {}, -1, 0},
        {"the first pixel", {0}, -1, 1},
        {"the last row", {199}, -1, 1},
        {"scattered rows", {3, 4, 100, 198}, -1, 4},
        {"a colour", {}, 255, 200},
        {"a colour and a row", {7}, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownFrame shown;
        bool changed[200];
        ASSERT_EQ(TakeFrame(shown, first.data(), dac.data(), changed), 200) << "a new window shows nothing";
        auto screen = first;
        auto palette = dac;
        // The last pixel of the row, so a compare that stops short misses it.
        for (int y : c.rows) screen[size_t(y * 320 + (y % 2 ? 319 : 0))] ^= 0x40;
        if (c.colour >= 0) palette[size_t(c.colour * 3 + 2)] ^= 1;
        EXPECT_EQ(TakeFrame(shown, screen.data(), palette.data(), changed), c.want);
        const std::set<int> marked(c.rows.begin(), c.rows.end());
        for (int y = 0; y < 200; ++y) {
            EXPECT_EQ(changed[y], c.want == 200 || marked.count(y) > 0) << "row " << y;
        }
        EXPECT_TRUE(shown.known);
        EXPECT_EQ(std::vector<uint8_t>(shown.screen, shown.screen + 64000), screen) << "the frame is kept";
        EXPECT_EQ(std::vector<uint8_t>(shown.dac, shown.dac + 768), palette);
        EXPECT_EQ(TakeFrame(shown, screen.data(), palette.data(), changed), 0) << "taken twice";
    }
    ShownFrame lost;
    bool changed[200];
    TakeFrame(lost, first.data(), dac.data(), changed);
    lost.known = false;
    EXPECT_EQ(TakeFrame(lost, first.data(), dac.data(), changed), 200) << "a window that lost its pixels";
}

TEST(WindowRows, ChangedRowsRedrawJustTheirBandsAsAWholeDrawShowsThem) {
    const auto dac = Palette();
    const auto before = Noise(3);
    const std::vector<std::vector<int>> changes = {{0}, {199}, {57}, {10, 11, 12}, {3, 100, 101, 150}, {}};
    for (const Size& s : Sizes()) {
        for (const auto& rows : changes) {
            SCOPED_TRACE(Name(s) + ", " + std::to_string(rows.size()) + " rows from " +
                         (rows.empty() ? "-" : std::to_string(rows[0])));
            auto after = before;
            for (int y : rows)
                for (int x = y % 3; x < 320; x += 7) after[size_t(y * 320 + x)] ^= 0x5A;
            Window whole = Open(s);
            ScaleFrame(whole.scaler, after.data(), dac.data(), Pixels(whole, s), whole.pitch);

            Window w = Open(s);
            ScaleFrame(w.scaler, before.data(), dac.data(), Pixels(w, s), w.pitch);
            ShownFrame shown;
            bool changed[200];
            TakeFrame(shown, before.data(), dac.data(), changed);
            ASSERT_EQ(TakeFrame(shown, after.data(), dac.data(), changed), int(rows.size()));
            // The window rows that show a changed screen row, and no other,
            // are drawn: the others are marked to see that they are left.
            const Viewport& v = w.scaler.view;
            std::vector<bool> drawn(size_t(s.h), false);
            for (int y = 0; y < v.h; ++y) {
                const ScaleTap& t = w.scaler.rows[size_t(y)];
                drawn[size_t(v.y + y)] = changed[t.first] || changed[t.second];
            }
            int moved = 0;
            for (int y = 0; y < s.h; ++y)
                if (!drawn[size_t(y)])
                    for (int x = 0; x < s.w; ++x) {
                        if (w.At(x + s.pad % 2, y) != whole.At(x + s.pad % 2, y)) ++moved;
                        w.At(x + s.pad % 2, y) = kUntouched;
                    }
            EXPECT_EQ(moved, 0) << "a row left as it was shows something else now";
            std::vector<RowBand> bands{{5, 5}};
            ScaleRows(w.scaler, shown.screen, shown.dac, changed, Pixels(w, s), w.pitch, bands);

            std::vector<bool> inBands(size_t(s.h), false);
            int last = -1;
            for (const RowBand& b : bands) {
                EXPECT_GT(b.count, 0);
                EXPECT_GT(b.top, last) << "bands go down the window, apart";
                for (int y = b.top; y < b.top + b.count; ++y) inBands[size_t(y)] = true;
                last = b.top + b.count;
            }
            EXPECT_EQ(inBands, drawn);
            int wrong = 0;
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) {
                    const uint32_t want = drawn[size_t(y)] ? whole.At(x + s.pad % 2, y) : kUntouched;
                    if (w.At(x + s.pad % 2, y) != want) ++wrong;
                }
            EXPECT_EQ(wrong, 0) << "pixels unlike a whole draw, or drawn outside the bands";
        }
    }
}

}  // namespace
}  // namespace tudo::platform
