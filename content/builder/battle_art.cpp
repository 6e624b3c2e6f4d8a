/*
 * Draws basic shapes and works out the shades and random numbers used to paint with them. Fill,
 * Line and Disc all end in Canvas::Set, which drops pixels off the canvas, so callers may pass
 * coordinates beyond the edges. ParseRamp turns source text into a checked Ramp, and each draw
 * from a Sequence advances its one state.
 */
#include "content/builder/battle_art.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/builder/source_file.h"

namespace mkgame {

void Canvas::Fill(int x1, int y1, int x2, int y2, int colour) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) Set(x, y, colour);
}

void Canvas::Line(int x1, int y1, int x2, int y2, int colour) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1, error = dx + dy;
    for (;;) {
        Set(x1, y1, colour);
        if (x1 == x2 && y1 == y2) return;
        // Bresenham's error, doubled to stay in integers; both tests use the value from before
        // either step, so a diagonal move is possible.
        int twice = 2 * error;
        if (twice >= dy) error += dy, x1 += sx;
        if (twice <= dx) error += dx, y1 += sy;
    }
}

void Canvas::Disc(double cx, double cy, double r, int colour) {
    for (int y = int(std::floor(cy - r)); y <= int(std::ceil(cy + r)); ++y)
        for (int x = int(std::floor(cx - r)); x <= int(std::ceil(cx + r)); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, colour);
}

int Ramp::At(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    // On 32..47, t = 0.5 gives 7.5, rounded to 8: index 40.
    return first + int(std::lround(t * (last - first)));
}

Ramp ParseRamp(const std::string& text) {
    size_t dots = text.find("..");
    Ramp r;
    try {
        if (dots == std::string::npos) {
            r.first = r.last = std::stoi(text);
        } else {
            r.first = std::stoi(text.substr(0, dots));
            r.last = std::stoi(text.substr(dots + 2));
        }
    } catch (const std::exception&) {
        throw SourceError("\"" + text + "\" is not a colour ramp like 32..47");
    }
    if (r.first < 1 || r.last > 255 || r.first > r.last) throw SourceError("colour ramp " + text + " is out of range");
    return r;
}

double Sequence::Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 stay below 1.
    return double(state >> 8) / double(1u << 24);
}

}  // namespace mkgame
