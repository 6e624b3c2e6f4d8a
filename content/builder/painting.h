// Painting in full colour for the launcher's pictures, before they are
// reduced to 256 colours: a canvas of red, green and blue, smooth edges,
// and value noise that is the same on every build.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace mkgame {

struct Rgb {
    double r = 0, g = 0, b = 0;  // 0..255
};

Rgb Mix(const Rgb& a, const Rgb& b, double t);  // t = 0 gives a, 1 gives b
Rgb Scaled(const Rgb& c, double factor);
// The colour at t in 0..1 along stops spread evenly.
Rgb Along(const std::vector<Rgb>& stops, double t);
// "rrggbb" in hexadecimal; throws SourceError for anything else.
Rgb ParseRgb(const std::string& word);

struct RgbCanvas {
    int width, height;
    std::vector<Rgb> pixels;

    RgbCanvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb At(int x, int y) const { return Inside(x, y) ? pixels[size_t(y) * width + x] : Rgb{}; }
    void Set(int x, int y, const Rgb& c) {
        if (Inside(x, y)) pixels[size_t(y) * width + x] = c;
    }
    // Lays c over the pixel, `alpha` 0..1 of it.
    void Blend(int x, int y, const Rgb& c, double alpha);
    // Light: adds amount x c, each component capped at 255.
    void Add(int x, int y, const Rgb& c, double amount);
};

// How much of each pixel a shape covers, 0..1.
struct Coverage {
    int width, height;
    std::vector<float> cover;

    Coverage(int w, int h) : width(w), height(h), cover(size_t(w) * h, 0.0f) {}
    float At(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? cover[size_t(y) * width + x] : 0.0f; }
    void Raise(int x, int y, double c) {
        if (x >= 0 && y >= 0 && x < width && y < height && c > cover[size_t(y) * width + x])
            cover[size_t(y) * width + x] = float(c);
    }
};

struct Point {
    double x, y;
};

// A filled polygon, its edges smoothed by sampling each pixel 4 x 4 times.
void CoverPolygon(Coverage& into, const std::vector<Point>& corners);
void CoverDisc(Coverage& into, double cx, double cy, double r);
// A grid of cells (true: inside) scaled by `scale` with its left-top at
// (x, y): the cells are blended before the edge is taken at their middle,
// so stairs become slopes and corners round off.
void CoverGrid(Coverage& into, const std::vector<std::vector<bool>>& cells, double x, double y, double scale);
// Pixels from each covered pixel to the nearest uncovered one (half covered
// is the edge), up to `limit`; beyond the canvas counts as covered when
// `coveredBeyond` is set, uncovered otherwise.
std::vector<float> DepthInside(const Coverage& shape, int limit, bool coveredBeyond = false);

// Value noise in 0..1: a smooth curve through a pseudo-random value at each
// whole x (and y), and sums of it at finer scales.
double Hash01(uint32_t seed, int32_t x, int32_t y = 0);
double Noise(uint32_t seed, double x, double y = 0);
double Fractal(uint32_t seed, double x, double y, int octaves);

double SmoothStep(double edge0, double edge1, double x);

}  // namespace mkgame
