/*
 * Builds a 256-entry colour table and turns paintings into indexed pictures with it. FitColours
 * fills the entries that FixColour has not claimed: it counts the colours at 6 bits a component,
 * splits that set into boxes and stores the mean of each box. Entries must therefore be fixed
 * before the fit, which counts and skips them by their flags. MapColours then searches all 256
 * entries, fixed and fitted alike, so it needs the finished table.
 */
#include "content/builder/colour_table.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace mkgame {
namespace {

// Weights of red, green and blue in the distance between colours: the eye
// tells greens apart best and blues least.
constexpr double kWeight[3] = {3, 4, 2};

// Rounds to the nearest of 64 steps; the clamp takes in components that dithering pushes outside
// 0..255. 128 gives 31.6, so 32.
int SixBits(double component) { return std::clamp(int(std::lround(component * 63.0 / 255.0)), 0, 63); }
// Repeats the top two bits at the bottom so that both ends stay exact: 0 gives 0, 63 gives 252 + 3
// = 255.
uint8_t Expand(int six) { return uint8_t(six << 2 | six >> 4); }

struct Bin {
    int c[3];       // 6-bit red, green, blue
    uint32_t count;
};

struct Box {
    std::vector<Bin> bins;
    uint64_t population = 0;
    int axis = 0;
    double spread = 0;  // the weighted extent along its widest axis
};

void Measure(Box& box) {
    int low[3] = {63, 63, 63}, high[3] = {0, 0, 0};
    box.population = 0;
    for (const Bin& b : box.bins) {
        for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], b.c[k]), high[k] = std::max(high[k], b.c[k]);
        box.population += b.count;
    }
    // Below any real extent, so a box of one colour still gets spread 0 and axis 0.
    box.spread = -1;
    for (int k = 0; k < 3; ++k) {
        // The colour distance squares its differences, so an extent scales with the square root of
        // the weight.
        double s = (high[k] - low[k]) * std::sqrt(kWeight[k]);
        if (s > box.spread) box.spread = s, box.axis = k;
    }
}

}  // namespace

uint8_t DacExact(double component) { return Expand(SixBits(component)); }

void FixColour(ColourTable& table, int index, const Rgb& colour) {
    table.colours[size_t(3 * index)] = DacExact(colour.r);
    table.colours[size_t(3 * index + 1)] = DacExact(colour.g);
    table.colours[size_t(3 * index + 2)] = DacExact(colour.b);
    table.fixed[size_t(index)] = true;
}

void FitColours(ColourTable& table, const std::vector<const RgbCanvas*>& paintings) {
    std::map<int, uint32_t> counts;
    for (const RgbCanvas* p : paintings)
        for (const Rgb& c : p->pixels) ++counts[SixBits(c.r) << 12 | SixBits(c.g) << 6 | SixBits(c.b)];
    Box all;
    for (const auto& [key, count] : counts) all.bins.push_back({{key >> 12, key >> 6 & 63, key & 63}, count});
    Measure(all);
    std::vector<Box> boxes = {all};
    int free = int(std::count(table.fixed.begin(), table.fixed.end(), false));
    // Split the box whose colours are most numerous and widest at its median.
    while (int(boxes.size()) < free) {
        // One past the end stands for no box to split, which is the case once each box holds a
        // single colour.
        size_t best = boxes.size();
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            double score = std::sqrt(double(boxes[i].population)) * boxes[i].spread;
            if (boxes[i].bins.size() > 1 && score > bestScore) bestScore = score, best = i;
        }
        if (best == boxes.size()) break;
        Box& box = boxes[best];
        int axis = box.axis;
        std::stable_sort(box.bins.begin(), box.bins.end(), [axis](const Bin& a, const Bin& b) { return a.c[axis] < b.c[axis]; });
        // Counts 3, 1, 2, 2 give half = 4 and cut = 2, so each side holds 4 pixels. With 5, 1, 2
        // the first bin already exceeds the half, and the minimum cut of 1 keeps the lower box
        // from being empty.
        uint64_t half = box.population / 2, seen = 0;
        size_t cut = 0;
        while (cut + 1 < box.bins.size() && seen + box.bins[cut].count <= half) seen += box.bins[cut++].count;
        cut = std::max<size_t>(cut, 1);
        Box upper;
        upper.bins.assign(box.bins.begin() + long(cut), box.bins.end());
        box.bins.resize(cut);
        Measure(box);
        Measure(upper);
        // This comes last because growing the vector may move its elements and leave the reference
        // box dangling.
        boxes.push_back(std::move(upper));
    }
    // Each box gives the mean of its colours; dark to light in the table.
    std::vector<std::array<int, 3>> fitted;
    for (const Box& box : boxes) {
        double sum[3] = {0, 0, 0};
        for (const Bin& b : box.bins)
            for (int k = 0; k < 3; ++k) sum[k] += double(b.c[k]) * b.count;
        std::array<int, 3> mean;
        for (int k = 0; k < 3; ++k) mean[k] = int(std::lround(sum[k] / double(box.population)));
        fitted.push_back(mean);
    }
    std::stable_sort(fitted.begin(), fitted.end(), [](const auto& a, const auto& b) {
        return 3 * a[0] + 4 * a[1] + 2 * a[2] < 3 * b[0] + 4 * b[1] + 2 * b[2];
    });
    size_t next = 0;
    for (int i = 0; i < 256; ++i) {
        if (table.fixed[size_t(i)]) continue;
        // There can be fewer boxes than free entries; the entries left over turn black.
        std::array<int, 3> c = next < fitted.size() ? fitted[next++] : std::array<int, 3>{0, 0, 0};
        for (int k = 0; k < 3; ++k) table.colours[size_t(3 * i + k)] = Expand(c[size_t(k)]);
    }
}

IndexedPicture MapColours(const RgbCanvas& painting, const ColourTable& table, double spread) {
    static const int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26},
                                     {12, 44, 4, 36, 14, 46, 6, 38},  {60, 28, 52, 20, 62, 30, 54, 22},
                                     {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
                                     {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
    IndexedPicture out;
    out.colours = table.colours;
    // Caches the nearest entry for each 18-bit key; -1 marks a key not yet searched.
    std::vector<int16_t> nearest(1 << 18, -1);
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x) {
            Rgb c = painting.At(x, y);
            // Centred on zero over the 64 positions: a spread of 16 gives offsets from -7.875 to
            // 7.875.
            double offset = ((kBayer[y & 7][x & 7] + 0.5) / 64.0 - 0.5) * spread;
            int key = SixBits(c.r + offset) << 12 | SixBits(c.g + offset) << 6 | SixBits(c.b + offset);
            int16_t& found = nearest[size_t(key)];
            if (found < 0) {
                double want[3] = {double(Expand(key >> 12)), double(Expand(key >> 6 & 63)), double(Expand(key & 63))};
                double bestDistance = 1e30;
                for (int i = 0; i < 256; ++i) {
                    double d = 0;
                    for (int k = 0; k < 3; ++k) {
                        double e = want[k] - table.colours[size_t(3 * i + k)];
                        d += kWeight[k] * e * e;
                    }
                    // Among equally near entries the lowest index wins. Since found refers into
                    // the cache, this also stores the result.
                    if (d < bestDistance) bestDistance = d, found = int16_t(i);
                }
            }
            out.pixels[size_t(y) * kScreenWidth + x] = uint8_t(found);
        }
    return out;
}

}  // namespace mkgame
