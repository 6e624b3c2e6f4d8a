#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// On x86-64 the 32-byte vectors are compiled in beside the 16-byte ones and
// used where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
#define MORVANE_WIDE_VECTORS 1
#include <immintrin.h>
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

// Window rows are made four pixels at a time with SSE2, which every x86-64
// processor has; elsewhere one pixel at a time gives the same pixels.
#if defined(__SSE2__)
using Quad = __m128i;
inline Quad Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// Stores that bypass the cache where the window row allows them: the
// window's buffer is rarely in the cache, and is not read in first only to
// be overwritten.
template <bool kStream>
inline void Store(uint32_t* p, Quad q) {
    if (kStream) _mm_stream_si128(reinterpret_cast<__m128i*>(p), q);
    else _mm_storeu_si128(reinterpret_cast<__m128i*>(p), q);
}
inline bool Streamable(const uint32_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// Four pixels of a and b mixed, b weighing `weight` out of 128, channel by
// channel as Mix does it (each sum fits in 16 bits).
struct QuadMix {
    __m128i weight, keep;
    explicit QuadMix(uint32_t w)
        : weight(_mm_set1_epi16(int16_t(w))), keep(_mm_set1_epi16(int16_t(128 - w))) {}
    Quad operator()(Quad p, Quad q) const {
        const __m128i zero = _mm_setzero_si128();
        auto half = [&](__m128i a, __m128i b) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, keep), _mm_mullo_epi16(b, weight)), 7);
        };
        return _mm_packus_epi16(half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero)),
                                half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero)));
    }
};
#endif

// A row of a and b mixed, b weighing `weight` out of 128, straight into the
// window row `out`.
void MixRow(uint32_t* out, const uint32_t* a, const uint32_t* b, int count, uint32_t weight) {
    int x = 0;
#if defined(__SSE2__)
    const QuadMix mix(weight);
    if (Streamable(out)) {
        for (; x + 4 <= count; x += 4) Store<true>(out + x, mix(Load(a + x), Load(b + x)));
    } else {
        for (; x + 4 <= count; x += 4) Store<false>(out + x, mix(Load(a + x), Load(b + x)));
    }
#endif
    for (; x < count; ++x) out[x] = Mix(a[x], b[x], weight);
}

// A finished window row into the window's pixels.
void PutRow(uint32_t* out, const uint32_t* in, int count) {
#if defined(__SSE2__)
    if (Streamable(out) && count % 4 == 0) {
        for (int x = 0; x < count; x += 4) Store<true>(out + x, Load(in + x));
        return;
    }
#endif
    std::memcpy(out, in, size_t(count) * 4);
}

// How many window columns every screen column fills, when that is the same
// for all of them and no column is mixed (960 pixels across: 3); else 0.
int EvenRepeat(const FrameScaler& scaler) {
    if (scaler.columnsMixed) return 0;
    const int k = scaler.columnRepeats[0];
    for (int r : scaler.columnRepeats)
        if (r != k) return 0;
    return k;
}

#if defined(__SSE2__)
// Each four pixels of a screen row (or of two rows mixed, with kMix) as K
// quads of window pixels, each pixel K times across.
template <int K, bool kStream, bool kMix>
void WidenBy(uint32_t* out, const uint32_t* a, const uint32_t* b, const QuadMix& mix) {
    for (int x = 0; x < 320; x += 4, out += 4 * K) {
        const Quad p = kMix ? mix(Load(a + x), Load(b + x)) : Load(a + x);
        if (K == 1) {
            Store<kStream>(out, p);
        } else if (K == 2) {
            Store<kStream>(out, _mm_unpacklo_epi32(p, p));
            Store<kStream>(out + 4, _mm_unpackhi_epi32(p, p));
        } else if (K == 3) {
            Store<kStream>(out, _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 0, 0)));
            Store<kStream>(out + 4, _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 1, 1)));
            Store<kStream>(out + 8, _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 2)));
        } else {
            Store<kStream>(out, _mm_shuffle_epi32(p, _MM_SHUFFLE(0, 0, 0, 0)));
            Store<kStream>(out + 4, _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 1, 1, 1)));
            Store<kStream>(out + 8, _mm_shuffle_epi32(p, _MM_SHUFFLE(2, 2, 2, 2)));
            Store<kStream>(out + 12, _mm_shuffle_epi32(p, _MM_SHUFFLE(3, 3, 3, 3)));
        }
    }
}

template <int K>
void WidenBy(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t weight) {
    const QuadMix mix(weight);
    if (Streamable(out)) {
        if (weight) WidenBy<K, true, true>(out, a, b, mix);
        else WidenBy<K, true, false>(out, a, b, mix);
    } else {
        if (weight) WidenBy<K, false, true>(out, a, b, mix);
        else WidenBy<K, false, false>(out, a, b, mix);
    }
}
#endif

#if defined(MORVANE_WIDE_VECTORS)
// With AVX2, eight pixels at a time in 32-byte stores: writing the
// window's pixels is most of drawing them, and half as many stores write
// them faster.
#define MORVANE_AVX2 __attribute__((target("avx2")))
MORVANE_AVX2 inline __m256i Mix8(__m256i p, __m256i q, __m256i weight, __m256i keep) {
    const __m256i zero = _mm256_setzero_si256();
    auto half = [&](__m256i a, __m256i b) MORVANE_AVX2 {
        return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(a, keep), _mm256_mullo_epi16(b, weight)), 7);
    };
    return _mm256_packus_epi16(half(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(q, zero)),
                               half(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(q, zero)));
}

// Window pixel i of the j-th eight that eight screen pixels widen to, each
// K times across, is screen pixel (8j + i) / K.
template <int K>
MORVANE_AVX2 inline __m256i WidenIndexes(int j) {
    auto at = [j](int i) { return (8 * j + i) / K; };
    return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
}

template <int K, bool kStream, bool kMix>
MORVANE_AVX2 void WidenBy8(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t w) {
    const __m256i weight = _mm256_set1_epi16(int16_t(w)), keep = _mm256_set1_epi16(int16_t(128 - w));
    __m256i indexes[K];
    for (int j = 0; j < K; ++j) indexes[j] = WidenIndexes<K>(j);
    for (int x = 0; x < 320; x += 8, out += 8 * K) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        if (kMix) p = Mix8(p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x)), weight, keep);
        for (int j = 0; j < K; ++j) {
            const __m256i q = _mm256_permutevar8x32_epi32(p, indexes[j]);
            auto* at = reinterpret_cast<__m256i*>(out + 8 * j);
            if (kStream) _mm256_stream_si256(at, q);
            else _mm256_storeu_si256(at, q);
        }
    }
}

template <int K>
void WidenBy8(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t weight) {
    if ((reinterpret_cast<uintptr_t>(out) & 31) == 0) {
        if (weight) WidenBy8<K, true, true>(out, a, b, weight);
        else WidenBy8<K, true, false>(out, a, b, weight);
    } else {
        if (weight) WidenBy8<K, false, true>(out, a, b, weight);
        else WidenBy8<K, false, false>(out, a, b, weight);
    }
}
#endif

// A looked-up screen row, or two of them mixed with b weighing `weight`,
// straight into the window row `out`, each pixel k times across, k from 1
// to 4.
void WidenEvenly(uint32_t* out, const uint32_t* a, const uint32_t* b, uint32_t weight, int k, bool wide) {
#if defined(MORVANE_WIDE_VECTORS)
    if (wide) {
        switch (k) {
            case 1: WidenBy8<1>(out, a, b, weight); break;
            case 2: WidenBy8<2>(out, a, b, weight); break;
            case 3: WidenBy8<3>(out, a, b, weight); break;
            default: WidenBy8<4>(out, a, b, weight); break;
        }
        return;
    }
#else
    (void)wide;
#endif
#if defined(__SSE2__)
    switch (k) {
        case 1: WidenBy<1>(out, a, b, weight); break;
        case 2: WidenBy<2>(out, a, b, weight); break;
        case 3: WidenBy<3>(out, a, b, weight); break;
        default: WidenBy<4>(out, a, b, weight); break;
    }
#else
    for (int x = 0; x < 320; ++x) {
        const uint32_t c = weight ? Mix(a[x], b[x], weight) : a[x];
        for (int i = 0; i < k; ++i) *out++ = c;
    }
#endif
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
    scaler.lines.assign(size_t(v.w) * 2, 0);
#if defined(MORVANE_WIDE_VECTORS)
    scaler.wideVectors = __builtin_cpu_supports("avx2");
#else
    scaler.wideVectors = false;
#endif
}

namespace {

// The 6-bit palette as window pixels.
void LookUpColours(const uint8_t* dac, uint32_t* colours) {
    for (int i = 0; i < 256; ++i) {
        auto c = [&](int k) { uint32_t v = dac[i * 3 + k] & 63; return v << 2 | v >> 4; };
        colours[i] = 0xFF000000u | c(0) << 16 | c(1) << 8 | c(2);
    }
}

// A screen row of indexes as pixels. Four at a time, read as one word and
// stored as one quad: one pixel at a time, the loads and stores of the
// indexes and pixels cost twice as much as the look-ups.
void LookUpRow(const uint8_t* in, const uint32_t* colours, uint32_t* out) {
#if defined(__SSE2__)
    for (int x = 0; x < 320; x += 4) {
        uint32_t four;
        std::memcpy(&four, in + x, 4);
        const Quad q = _mm_setr_epi32(int(colours[four & 255]), int(colours[(four >> 8) & 255]),
                                      int(colours[(four >> 16) & 255]), int(colours[four >> 24]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), q);
    }
#else
    for (int x = 0; x < 320; ++x) out[x] = colours[in[x]];
#endif
}

// Window row y joins the last band when it follows it.
void AddToBands(std::vector<RowBand>& bands, int y) {
    if (!bands.empty() && bands.back().top + bands.back().count == y) ++bands.back().count;
    else bands.push_back({y, 1});
}

}  // namespace

void ScaleRows(FrameScaler& scaler, const uint8_t* screen, const uint8_t* dac, const bool* changed,
               uint32_t* pixels, int pitch, std::vector<RowBand>& bands) {
    bands.clear();
    uint32_t colours[256];
    LookUpColours(dac, colours);
    const Viewport& v = scaler.view;
    // When every screen column fills the same few window columns (960
    // pixels across: 3), rows are mixed at the screen's width as they are
    // widened into the window. Otherwise each screen row is widened first
    // (its columns mixed, where they are), and rows are mixed at the
    // window's width: the order the stretch defines.
    int even = EvenRepeat(scaler);
    if (even > 4) even = 0;
    const int stride = even ? 320 : v.w;
    // The window rows go down the screen rows in order, each showing one
    // screen row or two neighbours, so two looked-up rows are all that is
    // ever needed: screen row y is kept in slot y % 2 from the first window
    // row that needs it until one that needs y + 2, and is looked up once.
    if (scaler.lines.size() < size_t(stride) * 2) scaler.lines.resize(size_t(stride) * 2);
    int held[2] = {-1, -1};
    auto line = [&](int y) {
        uint32_t* out = &scaler.lines[size_t(y & 1) * size_t(stride)];
        if (held[y & 1] == y) return out;
        held[y & 1] = y;
        const uint8_t* in = screen + y * 320;
        if (even) {
            LookUpRow(in, colours, out);
        } else if (!scaler.columnsMixed) {
            // The columns go left to right, each screen column a run.
            uint32_t* at = out;
            for (int x = 0; x < 320; ++x) {
                const uint32_t c = colours[in[x]];
                for (int k = scaler.columnRepeats[size_t(x)]; k > 0; --k) *at++ = c;
            }
        } else {
            for (int x = 0; x < v.w; ++x) {
                const ScaleTap& t = scaler.columns[size_t(x)];
                uint32_t c = colours[in[t.first]];
                out[x] = t.weight ? Mix(c, colours[in[t.second]], uint32_t(t.weight)) : c;
            }
        }
        return out;
    };
    const int right = scaler.width - v.x - v.w;
    for (int y = 0; y < scaler.height; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(pitch);
        const int inView = y - v.y;
        const bool outside = inView < 0 || inView >= v.h;
        // A row outside the viewport is black already, and one inside
        // changes only with the screen rows it shows.
        if (changed && (outside || (!changed[scaler.rows[size_t(inView)].first] &&
                                    !changed[scaler.rows[size_t(inView)].second])))
            continue;
        AddToBands(bands, y);
        if (outside) {
            std::memset(row, 0, size_t(scaler.width) * 4);
            continue;
        }
        if (v.x > 0) std::memset(row, 0, size_t(v.x) * 4);
        if (right > 0) std::memset(row + v.x + v.w, 0, size_t(right) * 4);
        uint32_t* out = row + v.x;
        const ScaleTap& t = scaler.rows[size_t(inView)];
        const uint32_t* a = line(t.first);
        const uint32_t* b = t.weight ? line(t.second) : a;
        if (even) WidenEvenly(out, a, b, uint32_t(t.weight), even, scaler.wideVectors);
        else if (t.weight) MixRow(out, a, b, v.w, uint32_t(t.weight));
        else PutRow(out, a, v.w);
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void ScaleFrame(FrameScaler& scaler, const uint8_t* screen, const uint8_t* dac, uint32_t* pixels, int pitch) {
    std::vector<RowBand> bands;
    ScaleRows(scaler, screen, dac, nullptr, pixels, pitch, bands);
}

int TakeFrame(ShownFrame& shown, const uint8_t* screen, const uint8_t* dac, bool changed[200]) {
    const bool all = !shown.known || std::memcmp(shown.dac, dac, sizeof shown.dac) != 0;
    if (all) std::memcpy(shown.dac, dac, sizeof shown.dac);
    int count = 0;
    for (int y = 0; y < 200; ++y) {
        uint8_t* kept = shown.screen + y * 320;
        const uint8_t* in = screen + y * 320;
        changed[y] = all || std::memcmp(kept, in, 320) != 0;
        if (!changed[y]) continue;
        std::memcpy(kept, in, 320);
        ++count;
    }
    shown.known = true;
    return count;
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
