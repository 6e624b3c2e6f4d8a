// Drawing helpers for the battle's pictures: a canvas of palette indexes,
// colour ramps taken from the palette's blocks, and a fixed random sequence
// so that the same sources always give the same pictures.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "content/builder/game_files.h"

namespace mkgame {

struct Canvas {
    int width = 0, height = 0;
    Bytes pixels;  // 0 transparent

    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * h, 0) {}
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint8_t At(int x, int y) const { return Inside(x, y) ? pixels[size_t(y) * width + x] : 0; }
    void Set(int x, int y, int colour) {
        if (Inside(x, y)) pixels[size_t(y) * width + x] = uint8_t(colour);
    }
    void Fill(int x1, int y1, int x2, int y2, int colour);
    void Line(int x1, int y1, int x2, int y2, int colour);
    void Disc(double cx, double cy, double r, int colour);
    Bytes Picture() const { return MemoryImage(PictureData(width, height, pixels)); }
};

// A ramp of palette indexes, dark to light, e.g. "32..47".
struct Ramp {
    int first = 0, last = 0;
    // Shade t in [0, 1] from dark to light.
    int At(double t) const;
};
Ramp ParseRamp(const std::string& text);  // throws SourceError

// A small linear congruential sequence, the same on every build.
struct Sequence {
    uint32_t state;
    explicit Sequence(uint32_t seed) : state(seed * 2654435761u + 12345u) {}
    double Next();            // [0, 1)
    int Below(int n) { return int(Next() * n); }
};

}  // namespace mkgame
