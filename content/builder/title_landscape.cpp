// The landscape commands of content/title: ranges, hills, pines, houses,
// a castle, the walls of a cave and a mound.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/builder/title_scene.h"

namespace mkgame {
namespace {

constexpr int kW = 320, kH = 200;

// Sharp-crested ridges: folded noise, its crests pointed.
double Ridge(uint32_t seed, double x) {
    double sum = 0, weight = 1, total = 0, scale = 1;
    for (int o = 0; o < 5; ++o) {
        double n = 1 - std::abs(2 * Noise(seed + uint32_t(o) * 31u, x * scale) - 1);
        sum += weight * n * n;
        total += weight;
        weight *= 0.5;
        scale *= 2.1;
    }
    return sum / total;
}

// Fills each column from its top (fractional) down to the bottom of the
// screen, the edge pixel covered by its share.
template <typename ColourAt>
void FillBelow(RgbCanvas& c, const std::vector<double>& top, ColourAt colourAt) {
    for (int x = 0; x < kW; ++x)
        for (int y = std::max(0, int(std::floor(top[size_t(x)]))); y < kH; ++y) {
            double cover = std::clamp(y + 1 - top[size_t(x)], 0.0, 1.0);
            c.Blend(x, y, colourAt(x, y, y - top[size_t(x)]), cover);
        }
}

void Polygon(RgbCanvas& c, const std::vector<Point>& corners, const Rgb& colour) {
    Coverage shape(kW, kH);
    CoverPolygon(shape, corners);
    FillCovered(c, shape, colour);
}

void Window(RgbCanvas& c, double x, double y, double w, double h, const Rgb& light) {
    Polygon(c, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, light);
    for (int yy = int(y) - 5; yy <= int(y + h) + 5; ++yy)
        for (int xx = int(x) - 5; xx <= int(x + w) + 5; ++xx) {
            double d = std::hypot(std::max({0.0, x - xx, xx - x - w}), std::max({0.0, y - yy, yy - y - h}));
            double g = 1 - d / 6;
            if (d > 0 && g > 0) c.Add(xx, yy, light, 0.18 * g * g);
        }
}

}  // namespace

// mountains SEED BASE HEIGHT WAVE SHADOW LIGHT [SNOW]: a range whose
// crests rise up to HEIGHT above BASE, one crest every WAVE pixels or so;
// the slopes that face the light on the left are lit, the feet fade into
// shadow, and the high parts carry snow.
void DrawMountains(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 7, 8, "mountains SEED BASE HEIGHT WAVE SHADOW LIGHT [SNOW]");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    double base = WordNumber(f, at, w, 2, 0, 260), height = WordNumber(f, at, w, 3, 1, 200), wave = WordNumber(f, at, w, 4, 4, 1000);
    Rgb shadow = WordColour(f, at, w, 5), light = WordColour(f, at, w, 6);
    bool snowy = w.size() == 8;
    Rgb snow = snowy ? WordColour(f, at, w, 7) : Rgb{};
    auto crest = [&](double x) { return Ridge(seed, x / wave); };
    std::vector<double> top(kW);
    for (int x = 0; x < kW; ++x) top[size_t(x)] = base - height * crest(x);
    // A slope of the skyline that rises to the right faces the light.
    std::vector<double> litTop(kW);
    for (int x = 0; x < kW; ++x)
        litTop[size_t(x)] = SmoothStep(-0.004, 0.02, (crest(x + 1.5) - crest(x - 1.5)) * wave / 40.0);
    FillBelow(c, top, [&](int x, int y, double depth) {
        // Ridges run down and away from each crest; a point of the face
        // looks the way the skyline looks where its ridge starts.
        double side = crest(x + 2) >= crest(x - 2) ? 1 : -1;
        int from = std::clamp(int(std::lround(x + side * 0.7 * depth)), 0, kW - 1);
        double lit = litTop[size_t(from)];
        double grain = Fractal(seed + 3, x / 6.0, y / 3.0, 3);
        double fall = SmoothStep(0, height * 0.9, depth);
        Rgb face = Mix(shadow, light, lit * (0.75 + 0.35 * grain) * (1 - 0.8 * fall));
        if (snowy) {
            double line = height * (0.12 + 0.22 * crest(x)) * (0.7 + 0.6 * Fractal(seed + 11, x / 9.0, 0, 3));
            if (depth < line && top[size_t(x)] < base - height * 0.35)
                face = Mix(Mix(snow, shadow, 0.45), snow, lit * (0.8 + 0.2 * grain));
        }
        return Mix(face, shadow, 0.35 * fall);
    });
}

// hills SEED BASE HEIGHT WAVE TOP BOTTOM: rounded hills, TOP at the crest
// darkening to BOTTOM 40 pixels below it.
void DrawHills(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 7, 7, "hills SEED BASE HEIGHT WAVE TOP BOTTOM");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    double base = WordNumber(f, at, w, 2, 0, 260), height = WordNumber(f, at, w, 3, 0, 200), wave = WordNumber(f, at, w, 4, 4, 2000);
    Rgb topColour = WordColour(f, at, w, 5), bottom = WordColour(f, at, w, 6);
    std::vector<double> top(kW);
    for (int x = 0; x < kW; ++x) top[size_t(x)] = base - height * Fractal(seed, x / wave, 0.5, 4);
    FillBelow(c, top, [&](int x, int y, double depth) {
        double grain = 0.06 * (Fractal(seed + 1, x / 5.0, y / 5.0, 2) - 0.5);
        return Mix(topColour, bottom, std::clamp(depth / 40 + grain, 0.0, 1.0));
    });
}

// pines SEED COUNT X1 X2 BASE1 BASE2 HEIGHT1 HEIGHT2 COLOUR [RIM]: fir
// trees standing between BASE1 (far, HEIGHT1 tall) and BASE2 (near,
// HEIGHT2 tall), the far ones drawn first; RIM lights their left edges.
void DrawPines(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 10, 11, "pines SEED COUNT X1 X2 BASE1 BASE2 HEIGHT1 HEIGHT2 COLOUR [RIM]");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    int count = int(WordNumber(f, at, w, 2, 0, 500));
    double x1 = WordNumber(f, at, w, 3), x2 = WordNumber(f, at, w, 4), b1 = WordNumber(f, at, w, 5), b2 = WordNumber(f, at, w, 6);
    double h1 = WordNumber(f, at, w, 7, 1, 300), h2 = WordNumber(f, at, w, 8, 1, 300);
    Rgb colour = WordColour(f, at, w, 9);
    bool rimmed = w.size() == 11;
    Rgb rim = rimmed ? WordColour(f, at, w, 10) : colour;
    struct Tree {
        double x, base, height;
    };
    std::vector<Tree> trees;
    for (int k = 0; k < count; ++k) {
        double t = Hash01(seed, k, 2);
        trees.push_back({x1 + Hash01(seed, k, 1) * (x2 - x1), b1 + t * (b2 - b1), (h1 + t * (h2 - h1)) * (0.75 + 0.5 * Hash01(seed, k, 3))});
    }
    std::stable_sort(trees.begin(), trees.end(), [](const Tree& a, const Tree& b) { return a.base < b.base; });
    for (size_t k = 0; k < trees.size(); ++k) {
        const Tree& t = trees[k];
        // Tiers of branches, wider towards the foot, each ending in drooping tips.
        std::vector<Point> left, right;
        int tiers = 5;
        double width = t.height * 0.36;
        left.push_back({t.x, t.base - t.height});
        for (int i = 1; i <= tiers; ++i) {
            double yTip = t.base - t.height + t.height * 0.92 * i / tiers;
            double half = width * (0.25 + 0.75 * i / tiers) * (0.85 + 0.3 * Hash01(seed, int(k), 10 + i));
            double yIn = yTip - t.height * 0.1;
            left.push_back({t.x - half, yTip});
            right.push_back({t.x + half * (0.9 + 0.2 * Hash01(seed, int(k), 20 + i)), yTip});
            if (i < tiers) {
                left.push_back({t.x - half * 0.45, yIn + t.height * 0.06});
                right.push_back({t.x + half * 0.45, yIn + t.height * 0.06});
            }
        }
        std::vector<Point> outline = left;
        outline.push_back({t.x - width * 0.06, t.base - t.height * 0.08});
        outline.push_back({t.x - width * 0.06, t.base});
        outline.push_back({t.x + width * 0.06, t.base});
        outline.push_back({t.x + width * 0.06, t.base - t.height * 0.08});
        for (size_t i = right.size(); i-- > 0;) outline.push_back(right[i]);
        Coverage shape(kW, kH);
        CoverPolygon(shape, outline);
        for (int y = std::max(0, int(t.base - t.height) - 1); y <= std::min(kH - 1, int(t.base) + 1); ++y)
            for (int x = std::max(0, int(t.x - width) - 2); x <= std::min(kW - 1, int(t.x + width) + 2); ++x) {
                float a = shape.At(x, y);
                if (a <= 0) continue;
                bool edge = rimmed && shape.At(x - 1, y) < 0.5f && x < t.x;
                double side = std::clamp((t.x - x) / width, -1.0, 1.0);
                Rgb body = Mix(colour, rim, rimmed ? std::max(0.0, side) * 0.3 : 0);
                c.Blend(x, y, edge ? Mix(body, rim, 0.25) : body, a);
            }
    }
}

// house X BASE WIDTH HEIGHT WALL ROOF LIGHT: a cottage with a gabled roof,
// a chimney, a door and lit windows.
void DrawHouse(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 8, 8, "house X BASE WIDTH HEIGHT WALL ROOF LIGHT");
    double x = WordNumber(f, at, w, 1), base = WordNumber(f, at, w, 2), width = WordNumber(f, at, w, 3, 4, 200), height = WordNumber(f, at, w, 4, 3, 200);
    Rgb wall = WordColour(f, at, w, 5), roof = WordColour(f, at, w, 6), light = WordColour(f, at, w, 7);
    double eaves = base - height, ridge = eaves - width * 0.55;
    Polygon(c, {{x + width * 0.68, ridge + 3}, {x + width * 0.8, ridge + 3}, {x + width * 0.8, eaves}, {x + width * 0.68, eaves}},
            Scaled(roof, 0.8));
    Coverage walls(kW, kH);
    CoverPolygon(walls, {{x, eaves}, {x + width, eaves}, {x + width, base}, {x, base}});
    for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx)
            if (walls.At(xx, yy) > 0) c.Blend(xx, yy, Scaled(wall, 0.85 + 0.25 * (xx - x) / width), walls.At(xx, yy));
    Polygon(c, {{x - 2, eaves + 1}, {x + width / 2, ridge}, {x + width + 2, eaves + 1}}, roof);
    Polygon(c, {{x + width / 2, ridge}, {x + width + 2, eaves + 1}, {x + width / 2 + 1, eaves + 1}}, Scaled(roof, 0.72));
    double unit = std::max(2.0, width / 8);
    Polygon(c, {{x + width * 0.42, base - height * 0.55}, {x + width * 0.42 + unit * 1.6, base - height * 0.55},
                {x + width * 0.42 + unit * 1.6, base}, {x + width * 0.42, base}},
            Scaled(wall, 0.35));
    Window(c, x + width * 0.14, eaves + height * 0.25, unit * 1.3, unit * 1.5, light);
    if (width > 14) Window(c, x + width * 0.72, eaves + height * 0.25, unit * 1.3, unit * 1.5, light);
}

// castle X BASE SCALE COLOUR LIGHT: a keep between two towers with pointed
// roofs and battlements, its windows lit; at scale 1 about 60 pixels wide.
void DrawCastle(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 6, 6, "castle X BASE SCALE COLOUR LIGHT");
    double x = WordNumber(f, at, w, 1), base = WordNumber(f, at, w, 2), s = WordNumber(f, at, w, 3, 0.2, 8);
    Rgb colour = WordColour(f, at, w, 4), light = WordColour(f, at, w, 5);
    Coverage body(kW, kH);
    // Every block remembers its sides, so that its left face can be lit.
    std::vector<std::pair<double, double>> blocks;
    auto box = [&](double left, double top, double right) {
        CoverPolygon(body, {{x + left * s, base - top * s}, {x + right * s, base - top * s}, {x + right * s, base}, {x + left * s, base}});
        if (right - left > 4) blocks.push_back({x + left * s, x + right * s});
    };
    auto battlements = [&](double left, double top, double right) {
        for (double m = left; m + 2 <= right + 0.01; m += 4) box(m, top + 3, m + 2);
    };
    box(-30, 18, 30);  // the curtain wall
    battlements(-30, 18, 30);
    box(-12, 36, 12);  // the keep
    battlements(-12, 36, 12);
    box(-34, 30, -24);  // the towers
    box(24, 30, 34);
    box(-4, 46, 4);  // the keep's watch tower
    for (double side : {-29.0, 29.0})
        CoverPolygon(body, {{x + (side - 6.5) * s, base - 30 * s}, {x + side * s, base - 46 * s}, {x + (side + 6.5) * s, base - 30 * s}});
    CoverPolygon(body, {{x - 5.5 * s, base - 46 * s}, {x, base - 58 * s}, {x + 5.5 * s, base - 46 * s}});
    // A pennant on the watch tower.
    CoverPolygon(body, {{x, base - 58 * s}, {x + 0.5 * s, base - 64 * s}, {x + 6 * s, base - 62 * s}, {x + 0.5 * s, base - 60 * s}});
    for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx) {
            float a = body.At(xx, yy);
            if (a <= 0) continue;
            double shade = 1;
            for (const auto& [left, right] : blocks)  // the last block drawn that holds the column
                if (xx + 0.5 >= left && xx + 0.5 <= right) shade = 1.18 - 0.36 * (xx + 0.5 - left) / (right - left);
            c.Blend(xx, yy, Scaled(colour, shade), a);
        }
    double u = std::max(1.0, s);
    Window(c, x - 1 * s, base - 42 * s, u, 1.6 * u, light);
    Window(c, x - 7 * s, base - 28 * s, u, 1.6 * u, light);
    Window(c, x + 6 * s, base - 28 * s, u, 1.6 * u, light);
    Window(c, x - 30 * s, base - 24 * s, u, 1.6 * u, light);
    Window(c, x + 28 * s, base - 20 * s, u, 1.6 * u, light);
    Polygon(c, {{x - 3 * s, base}, {x - 3 * s, base - 8 * s}, {x, base - 10 * s}, {x + 3 * s, base - 8 * s}, {x + 3 * s, base}},
            Mix(colour, light, 0.5));
}

// wall X1 X2 TOP BOTTOM STONE LIGHT: a town wall of stone courses with
// battlements on top, LIGHT on the stones' upper edges.
void DrawWall(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 7, 7, "wall X1 X2 TOP BOTTOM STONE LIGHT");
    int x1 = int(WordNumber(f, at, w, 1, 0, 319)), x2 = int(WordNumber(f, at, w, 2, x1, 319));
    int top = int(WordNumber(f, at, w, 3, 4, 199)), bottom = int(WordNumber(f, at, w, 4, top, 199));
    Rgb stone = WordColour(f, at, w, 5), light = WordColour(f, at, w, 6);
    for (int y = top - 4; y <= bottom; ++y)
        for (int x = x1; x <= x2; ++x) {
            if (y < top && (x - x1) % 8 >= 4) continue;  // between the merlons
            int course = (y - top + 4) / 5, row = (y - top + 4) % 5;
            int joint = (x - x1 + (course % 2) * 5) % 10;
            double shade = 0.85 + 0.3 * Hash01(17, (x - x1 + (course % 2) * 5) / 10, course);
            Rgb colour = Scaled(stone, shade * (1 - 0.25 * double(y - top) / std::max(1, bottom - top)));
            if (row == 0 || joint == 0) colour = Scaled(stone, 0.55);
            else if (row == 1 || y == top - 4) colour = Mix(colour, light, 0.35);
            c.Set(x, y, colour);
        }
}

// cave X Y RX RY SEED ROCK EDGE: rock all around a ragged opening centred
// on X, Y; EDGE lights the rim of the rock.
void DrawCave(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 8, 8, "cave X Y RX RY SEED ROCK EDGE");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2), rx = WordNumber(f, at, w, 3, 4, 1000), ry = WordNumber(f, at, w, 4, 4, 1000);
    uint32_t seed = uint32_t(WordNumber(f, at, w, 5, 0, 1e6));
    Rgb rock = WordColour(f, at, w, 6), edge = WordColour(f, at, w, 7);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double dx = (x + 0.5 - x0) / rx, dy = (y + 0.5 - y0) / ry;
            double angle = std::atan2(dy, dx);
            double ragged = 1 + 0.22 * (Fractal(seed, 4 + 3 * std::cos(angle), 4 + 3 * std::sin(angle), 4) - 0.5) * 2;
            double q = std::hypot(dx, dy) / ragged;
            double inside = (q - 1) * std::min(rx, ry);  // pixels into the rock
            if (inside <= -0.5) continue;
            double grain = Fractal(seed + 5, x / 14.0, y / 10.0, 4);
            Rgb face = Mix(Scaled(rock, 0.45), rock, grain);
            double rim = 1 - std::clamp(inside / 7, 0.0, 1.0);
            face = Mix(face, edge, 0.75 * rim * rim * (0.6 + 0.4 * grain));
            c.Blend(x, y, face, std::clamp(inside + 0.5, 0.0, 1.0));
        }
}

// mound X BASE WIDTH HEIGHT DARK LIGHT SEED: a heap (of gold, of earth) lit
// from above.
void DrawMound(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 8, 8, "mound X BASE WIDTH HEIGHT DARK LIGHT SEED");
    double x0 = WordNumber(f, at, w, 1), base = WordNumber(f, at, w, 2), width = WordNumber(f, at, w, 3, 2, 640), height = WordNumber(f, at, w, 4, 1, 200);
    Rgb dark = WordColour(f, at, w, 5), light = WordColour(f, at, w, 6);
    uint32_t seed = uint32_t(WordNumber(f, at, w, 7, 0, 1e6));
    std::vector<double> top(kW, 1e9);
    for (int x = 0; x < kW; ++x) {
        double u = (x + 0.5 - x0) / (width / 2);
        if (std::abs(u) < 1)
            top[size_t(x)] = base - height * std::sqrt(1 - u * u) * (0.92 + 0.16 * Fractal(seed, x / 7.0, 0, 3));
    }
    for (int x = 0; x < kW; ++x)
        for (int y = std::max(0, int(std::floor(top[size_t(x)]))); y <= std::min(kH - 1, int(base)); ++y) {
            double cover = std::clamp(y + 1 - top[size_t(x)], 0.0, 1.0);
            double u = (x + 0.5 - x0) / (width / 2), v = (base - y) / height;
            double lit = std::clamp(0.55 * v + 0.35 * (1 - std::abs(u + 0.3)) + 0.35 * (Fractal(seed + 2, x / 3.0, y / 2.0, 3) - 0.5), 0.0, 1.0);
            c.Blend(x, y, Mix(dark, light, lit), cover);
        }
}

}  // namespace mkgame
