#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tudo/platform/window.h"

namespace tudo::platform {

namespace {

Viewport Centred(int windowWidth, int windowHeight, int w, int h) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    return Viewport{(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
}

// Each screen pixel kx window pixels wide and ky tall. At 16:10 the blocks
// are square; at 4:3 the rows are as tall as fit and each block is as near
// 1.2 times as tall as wide as whole pixels allow. False when not even one
// window pixel per screen pixel fits.
bool WholeBlocks(int windowWidth, int windowHeight, bool wide, int& kx, int& ky) {
    ky = windowHeight / 200;
    kx = wide ? ky : (ky * 5 + 3) / 6;
    if (kx > windowWidth / 320) {
        kx = windowWidth / 320;
        ky = std::min(ky, wide ? kx : (kx * 6 + 2) / 5);
    }
    return kx >= 1 && ky >= 1;
}

}  // namespace

Viewport ViewportFor(int windowWidth, int windowHeight, Fit fit) {
    int kx, ky;
    if (fit.integer && WholeBlocks(windowWidth, windowHeight, fit.wide, kx, ky))
        return Centred(windowWidth, windowHeight, 320 * kx, 200 * ky);
    // A VGA monitor shows 320x200 at 4:3: pixels 1.2 times as tall as wide.
    // Square pixels make it 16:10.
    const int across = fit.wide ? 16 : 4, down = fit.wide ? 10 : 3;
    int w = windowWidth, h = windowWidth * down / across;
    if (h > windowHeight) {
        h = windowHeight;
        w = windowHeight * across / down;
    }
    return Centred(windowWidth, windowHeight, w, h);
}

void WindowToScreen(const Viewport& view, int wx, int wy, int& sx, int& sy) {
    sx = (wx - view.x) * 320 / view.w;
    sy = (wy - view.y) * 200 / view.h;
    if (wx < view.x) sx = 0;
    if (wy < view.y) sy = 0;
    if (sx > 319) sx = 319;
    if (sy > 199) sy = 199;
}

namespace {

// `count` screen pixels upscaled `scale` times, then scaled linearly to
// `size`: each pixel's centre is sampled, in 16.16 fixed point, with a
// 7-bit weight, the ends held at the edge pixels.
std::vector<ScaleTap> SmoothTaps(int count, int scale, int size) {
    const int64_t upscaled = int64_t(count) * scale;
    const int64_t step = (upscaled << 16) / size;
    int64_t at = (step + 1) / 2 - 0x8000;
    std::vector<ScaleTap> taps(static_cast<size_t>(size));
    for (auto& tap : taps) {
        int64_t index = at < 0 ? 0 : at >> 16;
        int weight = at < 0 ? 0 : int(at >> 9) & 127;
        if (index > upscaled - 2) index = upscaled - 1, weight = 0;
        tap.first = int(index / scale);
        tap.second = int(std::min(index + 1, upscaled - 1) / scale);
        tap.weight = tap.first == tap.second ? 0 : weight;
        if (tap.weight == 0) tap.second = tap.first;
        at += step;
    }
    return taps;
}


// a and b mixed, b weighing `weight` out of 128, two channels at a time.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
    const uint32_t keep = 128 - weight;
    uint32_t redBlue = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * weight) >> 7) & 0xFF00FFu;
    uint32_t alphaGreen = ((((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * weight) >> 7) & 0xFF00FFu;
    return redBlue | alphaGreen << 8;
}

// A window row mixed from two widened screen rows; the rows never overlap,
// which lets the compiler mix several pixels at a time (GCC does so at -O2
// only when asked).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif
void MixRow(uint32_t* __restrict out, const uint32_t* __restrict a, const uint32_t* __restrict b, int count,
            uint32_t weight) {
    // Byte by byte, as Mix does it: each product fits in 16 bits.
    auto* o = reinterpret_cast<uint8_t*>(out);
    auto* p = reinterpret_cast<const uint8_t*>(a);
    auto* q = reinterpret_cast<const uint8_t*>(b);
    const uint16_t w = uint16_t(weight), keep = uint16_t(128 - weight);
    for (int i = 0; i < count * 4; ++i) o[i] = uint8_t(uint16_t(p[i] * keep + q[i] * w) >> 7);
}

// A finished window row into the window's pixels. The window's buffer is
// rarely in the cache, so whole aligned rows bypass it: the row is not read
// in first only to be overwritten.
void PutRow(uint32_t* out, const uint32_t* in, int count) {
#if defined(__SSE2__)
    if ((reinterpret_cast<uintptr_t>(out) & 15) == 0 && count % 4 == 0) {
        for (int x = 0; x < count; x += 4)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x)));
        return;
    }
#endif
    std::memcpy(out, in, size_t(count) * 4);
}

}  // namespace

void PrepareScaler(FrameScaler& scaler, int windowWidth, int windowHeight, Look look) {
    scaler.width = std::max(1, windowWidth);
    scaler.height = std::max(1, windowHeight);
    scaler.look = look;
    scaler.view = ViewportFor(scaler.width, scaler.height, scaler.fit);
    const Viewport& v = scaler.view;
    const bool whole = scaler.fit.integer && v.w % 320 == 0 && v.h % 200 == 0;
    if (look == Look::kSmooth && !whole) {
        int scale = std::max(1, std::min(v.w / 320, v.h / 200));
        scaler.columns = SmoothTaps(320, scale, v.w);
        scaler.rows = SmoothTaps(200, scale, v.h);
    } else {
        // Each window pixel shows the screen pixel the mouse reads there.
        scaler.columns.assign(size_t(v.w), {});
        scaler.rows.assign(size_t(v.h), {});
        for (int i = 0; i < std::max(v.w, v.h); ++i) {
            int sx, sy;
            WindowToScreen(v, v.x + std::min(i, v.w - 1), v.y + std::min(i, v.h - 1), sx, sy);
            if (i < v.w) scaler.columns[size_t(i)] = {sx, sx, 0};
            if (i < v.h) scaler.rows[size_t(i)] = {sy, sy, 0};
        }
    }
    scaler.columnsMixed = false;
    scaler.columnRepeats.assign(320, 0);
    for (const ScaleTap& t : scaler.columns) {
        if (t.weight) scaler.columnsMixed = true;
        ++scaler.columnRepeats[size_t(t.first)];
    }
    scaler.lines.assign(size_t(v.w) * 200, 0);
    scaler.mixed.assign(size_t(v.w), 0);
}

void ScaleFrame(FrameScaler& scaler, const uint8_t* screen, const uint8_t* dac, uint32_t* pixels, int pitch) {
    uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
        auto c = [&](int k) { uint32_t v = dac[i * 3 + k] & 63; return v << 2 | v >> 4; };
        colours[i] = 0xFF000000u | c(0) << 16 | c(1) << 8 | c(2);
    }
    const Viewport& v = scaler.view;
    std::vector<uint32_t>& mixed = scaler.mixed;
    // Each screen row is widened once, when the first window row needs it,
    // so that it is still in the cache for the rows that copy or mix it.
    bool widened[200] = {};
    auto line = [&](int y) {
        uint32_t* out = &scaler.lines[size_t(y) * v.w];
        if (widened[y]) return out;
        widened[y] = true;
        const uint8_t* in = screen + y * 320;
        if (!scaler.columnsMixed) {
            // The columns go left to right, each screen column a run.
            for (int x = 0; x < 320; ++x) {
                const uint32_t c = colours[in[x]];
                for (int k = scaler.columnRepeats[size_t(x)]; k > 0; --k) *out++ = c;
            }
            return out - v.w;
        }
        for (int x = 0; x < v.w; ++x) {
            const ScaleTap& t = scaler.columns[size_t(x)];
            uint32_t c = colours[in[t.first]];
            out[x] = t.weight ? Mix(c, colours[in[t.second]], uint32_t(t.weight)) : c;
        }
        return out;
    };
    const int right = scaler.width - v.x - v.w;
    for (int y = 0; y < scaler.height; ++y) {
        uint32_t* row = pixels + size_t(y) * pitch;
        int inView = y - v.y;
        if (inView < 0 || inView >= v.h) {
            std::memset(row, 0, size_t(scaler.width) * 4);
            continue;
        }
        if (v.x > 0) std::memset(row, 0, size_t(v.x) * 4);
        if (right > 0) std::memset(row + v.x + v.w, 0, size_t(right) * 4);
        uint32_t* out = row + v.x;
        const ScaleTap& t = scaler.rows[size_t(inView)];
        const uint32_t* a = line(t.first);
        if (t.weight) {
            MixRow(mixed.data(), a, line(t.second), v.w, uint32_t(t.weight));
            a = mixed.data();
        }
        PutRow(out, a, v.w);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

bool IsShown(const ShownFrame& shown, const uint8_t* screen, const uint8_t* dac) {
    return shown.known && std::memcmp(shown.screen, screen, sizeof shown.screen) == 0 &&
           std::memcmp(shown.dac, dac, sizeof shown.dac) == 0;
}

void RecordShown(ShownFrame& shown, const uint8_t* screen, const uint8_t* dac) {
    std::memcpy(shown.screen, screen, sizeof shown.screen);
    std::memcpy(shown.dac, dac, sizeof shown.dac);
    shown.known = true;
}

}  // namespace tudo::platform
