/*
 * Works out colours, shape coverage and noise in floating point. The Cover functions do not paint:
 * they raise a Coverage, where the larger value wins, so overlapping shapes merge without adding
 * up. DepthInside then turns such a shape into distances from its edge. Pixels off the canvas are
 * skipped, so shapes may hang over its sides. The noise keeps no state: Fractal sums Noise, which
 * blends Hash01 values, so the same seed and position give the same number.
 */
#include "content/builder/painting.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/builder/source_file.h"

namespace mkgame {

Rgb Mix(const Rgb& a, const Rgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scaled(const Rgb& c, double factor) { return {c.r * factor, c.g * factor, c.b * factor}; }

// Scales t to count segments: with three stops, t = 0.75 becomes 1.5, halfway between stops 1 and
// 2. The list must hold at least one stop.
Rgb Along(const std::vector<Rgb>& stops, double t) {
    if (stops.size() == 1) return stops[0];
    t = std::clamp(t, 0.0, 1.0) * double(stops.size() - 1);
    // At t = 1 the whole part would name the last stop, which has no successor; held one lower, it
    // gives the last segment with a weight of 1.
    size_t i = std::min(stops.size() - 2, size_t(t));
    return Mix(stops[i], stops[i + 1], t - double(i));
}

Rgb ParseRgb(const std::string& word) {
    bool hex = word.size() == 6 && std::all_of(word.begin(), word.end(), [](char c) { return std::isxdigit(uint8_t(c)); });
    if (!hex) throw SourceError("\"" + word + "\" is not a colour rrggbb in hexadecimal");
    unsigned long v = std::stoul(word, nullptr, 16);
    return {double(v >> 16 & 0xFF), double(v >> 8 & 0xFF), double(v & 0xFF)};
}

void RgbCanvas::Blend(int x, int y, const Rgb& c, double alpha) {
    if (!Inside(x, y) || alpha <= 0) return;
    Rgb& p = pixels[size_t(y) * width + x];
    p = Mix(p, c, std::min(alpha, 1.0));
}

void RgbCanvas::Add(int x, int y, const Rgb& c, double amount) {
    if (!Inside(x, y) || amount <= 0) return;
    Rgb& p = pixels[size_t(y) * width + x];
    p = {std::min(255.0, p.r + c.r * amount), std::min(255.0, p.g + c.g * amount), std::min(255.0, p.b + c.b * amount)};
}

namespace {

// Even-odd rule: a ray from (x, y) to the right flips the answer at each edge it crosses.
bool InsidePolygon(const std::vector<Point>& corners, double x, double y) {
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // The first test skips level edges, so the division by b.y - a.y never meets zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

}  // namespace

void CoverPolygon(Coverage& into, const std::vector<Point>& corners) {
    if (corners.size() < 3) return;
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (const Point& p : corners) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    for (int y = std::max(0, int(std::floor(top))); y <= std::min(into.height - 1, int(std::ceil(bottom))); ++y)
        for (int x = std::max(0, int(std::floor(left))); x <= std::min(into.width - 1, int(std::ceil(right))); ++x) {
            int hits = 0;
            // Samples sit at 1/8, 3/8, 5/8 and 7/8 of the pixel each way; 8 of the 16 inside make
            // 0.5.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    hits += InsidePolygon(corners, x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
            into.Raise(x, y, hits / 16.0);
        }
}

void CoverDisc(Coverage& into, double cx, double cy, double r) {
    for (int y = int(std::floor(cy - r - 1)); y <= int(std::ceil(cy + r + 1)); ++y)
        for (int x = int(std::floor(cx - r - 1)); x <= int(std::ceil(cx + r + 1)); ++x) {
            // Measured from the pixel's centre: with r = 3, a centre 2.5 away is fully covered,
            // one at 3 half, one at 3.5 not at all.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            into.Raise(x, y, std::clamp(r - d + 0.5, 0.0, 1.0));
        }
}

void CoverGrid(Coverage& into, const std::vector<std::vector<bool>>& cells, double x, double y, double scale) {
    int rows = int(cells.size()), columns = rows ? int(cells[0].size()) : 0;
    auto cell = [&](int c, int r) {
        return r >= 0 && r < rows && c >= 0 && c < int(cells[size_t(r)].size()) && cells[size_t(r)][size_t(c)] ? 1.0 : 0.0;
    };
    for (int py = int(std::floor(y)) - 1; py <= int(std::ceil(y + rows * scale)) + 1; ++py)
        for (int px = int(std::floor(x)) - 1; px <= int(std::ceil(x + columns * scale)) + 1; ++px) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    // Cell centres sit at half cells; blend the four around the sample.
                    double u = (px + (sx + 0.5) / 4 - x) / scale - 0.5, v = (py + (sy + 0.5) / 4 - y) / scale - 0.5;
                    int c = int(std::floor(u)), r = int(std::floor(v));
                    double fu = u - c, fv = v - r;
                    double value = (cell(c, r) * (1 - fu) + cell(c + 1, r) * fu) * (1 - fv) +
                                   (cell(c, r + 1) * (1 - fu) + cell(c + 1, r + 1) * fu) * fv;
                    // Midway between a filled and an empty cell the blend is 0.5, so straight
                    // edges stay on the cell border; at the corner of a lone cell it is 0.25, so
                    // the corner is cut.
                    hits += value >= 0.5;
                }
            into.Raise(px, py, hits / 16.0);
        }
}

std::vector<float> DepthInside(const Coverage& shape, int limit, bool coveredBeyond) {
    // Two passes of the 3-4 chamfer distance, counted in thirds of a pixel.
    const int w = shape.width, h = shape.height;
    const float far = float(3 * limit);
    std::vector<float> d(size_t(w) * h);
    for (int i = 0; i < w * h; ++i) d[size_t(i)] = shape.cover[size_t(i)] >= 0.5f ? far : 0.0f;
    const float beyond = coveredBeyond ? far : 0.0f;
    auto at = [&](int x, int y) -> float { return x < 0 || y < 0 || x >= w || y >= h ? beyond : d[size_t(y) * w + x]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float& v = d[size_t(y) * w + x];
            if (v == 0) continue;
            // Uses only neighbours this pass has already visited; the second pass runs backwards
            // for those to the right and below. A pixel two diagonal steps from the nearest
            // uncovered one gets 8, or 2.67 pixels.
            v = std::min({v, at(x - 1, y) + 3, at(x, y - 1) + 3, at(x - 1, y - 1) + 4, at(x + 1, y - 1) + 4});
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            float& v = d[size_t(y) * w + x];
            if (v == 0) continue;
            v = std::min({v, at(x + 1, y) + 3, at(x, y + 1) + 3, at(x + 1, y + 1) + 4, at(x - 1, y + 1) + 4});
        }
    for (float& v : d) v = std::min(v / 3.0f, float(limit));
    return d;
}

double Hash01(uint32_t seed, int32_t x, int32_t y) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(x) * 0x85EBCA77u ^ uint32_t(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The upper 24 bits over 2^24: from 0 to just below 1.
    return double(h >> 8) / double(1u << 24);
}

double Noise(uint32_t seed, double x, double y) {
    int32_t ix = int32_t(std::floor(x)), iy = int32_t(std::floor(y));
    double fx = x - ix, fy = y - iy;
    // Flattens the blend at both ends, so neighbouring squares join without a crease; 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double top = Hash01(seed, ix, iy) * (1 - fx) + Hash01(seed, ix + 1, iy) * fx;
    double bottom = Hash01(seed, ix, iy + 1) * (1 - fx) + Hash01(seed, ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Three octaves weigh 1, 0.5 and 0.25; dividing by their sum, 1.75, keeps the result in 0..1. With
// no octaves the division would be 0 / 0, so at least one is needed.
double Fractal(uint32_t seed, double x, double y, int octaves) {
    double sum = 0, weight = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * Noise(seed + uint32_t(o) * 101u, x, y);
        total += weight;
        weight *= 0.5;
        x *= 2, y *= 2;
    }
    return sum / total;
}

// The edges must differ but may fall: SmoothStep(10, 0, 2.5) has t = 0.75 and gives 0.84375.
double SmoothStep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace mkgame
