// The battle's pictures besides the monsters: the icons of
// content/battle/icons.txt, the backgrounds of backgrounds.txt and the spell
// effects of effects.txt, the last two painted from their few parameters.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/builder/battle_art.h"
#include "content/builder/makers.h"
#include "content/builder/pixel_grid.h"

namespace mkgame {
namespace {

constexpr int kWidth = 320, kHeight = 156;
constexpr double kPi = std::numbers::pi;

// The 4 x 4 ordered dither: blends two neighbouring shades evenly.
double Bayer(int x, int y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The added half keeps the threshold between 1/32 and 31/32, so a fraction of 0 never takes
    // the lighter shade.
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

int Dithered(const Ramp& ramp, double t, int x, int y) {
    // t becomes a position along the ramp, and its fraction decides how many pixels of a 4 x 4
    // block take the next shade. On 32..47, t = 0.5 gives 7.5: half the pixels get 39, half 40.
    t = std::clamp(t, 0.0, 1.0) * (ramp.last - ramp.first);
    int base = int(std::floor(t));
    return std::min(ramp.last, ramp.first + base + (t - base > Bayer(x, y) ? 1 : 0));
}

void MakeIcons(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "battle/icons.txt");
    ColourKey key;
    int made = 0;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at]) || ReadKeyLine(file, at, key)) continue;
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        if (w.size() != 3 || w[0] != "icon" || (w[2] != "boxed" && w[2] != "masked"))
            Fail(file, at, "expected \"icon N boxed|masked\"");
        int n = ParseNumber(file, at, w[1], 1, 7);
        if (at + 1 >= file.lines.size()) Fail(file, at, "the icon has no rows");
        // The first row sets the width. The rows run to the first empty line or the end of the
        // file, so an empty line must part an icon from what follows.
        int width = int(file.lines[at + 1].size()), height = 0;
        while (at + 1 + height < file.lines.size() && !file.lines[at + 1 + height].empty()) ++height;
        Bytes pixels = ReadGrid(file, at + 1, width, height, key);
        if (w[2] == "boxed") std::replace(pixels.begin(), pixels.end(), uint8_t(0), uint8_t(4));
        // Four bytes are counted on top of one per pixel: 20 x 20 makes 404 and fits, 21 x 20
        // makes 424 and is refused.
        if (4 + pixels.size() > 410) Fail(file, at, "an icon takes at most 410 bytes");
        WriteGameFile(paths, "gif\\cbtpics1.p" + std::to_string(n), MemoryImage(PictureData(width, height, pixels)));
        at += size_t(height);
        ++made;
    }
    if (made != 7) Fail(file, "the battle needs seven icons");
}

// The horizon is the first row of ground; the seed sets both the random sequence and the outline
// of the far layer.
struct Scene {
    std::string kind;
    int horizon;
    Ramp sky, far, ground;
    uint32_t seed;
};

// The far layer's height above the horizon at column x.
double FarHeight(const Scene& s, Sequence& seq, double x) {
    (void)seq;
    // The waves add at most 15 either way to 10, so the height lies between -5 and 25. Where it is
    // negative, the caller's column starts below the horizon and nothing is drawn.
    double phase = s.seed * 1.7;
    return 10 + 7 * std::sin(x / 37.0 + phase) + 5 * std::sin(x / 17.0 + 2 * phase) + 3 * std::sin(x / 7.0 + phase);
}

void Tree(Canvas& c, int x, int base, int size, const Ramp& leaves, Sequence& seq) {
    for (int y = base - size; y <= base; ++y) c.Fill(x - 1, y, x + 1, y, 66);
    for (int k = 0; k < 7; ++k) {
        double cx = x + (seq.Next() - 0.5) * size * 0.8, cy = base - size - (seq.Next() - 0.3) * size * 0.6;
        double r = size * (0.3 + 0.2 * seq.Next());
        for (int y = int(cy - r); y <= int(cy + r); ++y)
            for (int xx = int(cx - r); xx <= int(cx + r); ++xx) {
                double d = ((xx - cx) * (xx - cx) + (y - cy) * (y - cy)) / (r * r);
                if (d > 1) continue;
                // Light falls from the upper left: the centre of a clump gets 0.75, its upper-left
                // rim about 0.77 and its lower-right rim about 0.13.
                double lit = 0.75 - 0.45 * ((xx - cx) + (y - cy)) / (2 * r) - 0.3 * d;
                c.Set(xx, y, Dithered(leaves, lit, xx, y));
            }
    }
}

// Paints the upper half of an ellipse, 2r to each side and r high, flat on row y. r must not be 0,
// as both distances are divided by it.
void Rock(Canvas& c, int x, int y, int r, const Ramp& stone) {
    for (int yy = y - r; yy <= y; ++yy)
        for (int xx = x - 2 * r; xx <= x + 2 * r; ++xx) {
            double dx = (xx - x) / (2.0 * r), dy = (yy - y) / double(r);
            double d = dx * dx + dy * dy;
            if (d > 1) continue;
            c.Set(xx, yy, Dithered(stone, 0.8 - 0.5 * (dx + dy + 1) - 0.2 * d, xx, yy));
        }
}

// Paints from back to front, each layer covering the ones before it: wall or sky, far layer,
// trees, ground, then what lies on the ground. One sequence serves them all, so an added or
// removed draw changes the random details painted after it.
Canvas PaintScene(const Scene& s) {
    Canvas c(kWidth, kHeight);
    Sequence seq(s.seed);
    const bool indoors = s.kind == "cave" || s.kind == "lair" || s.kind == "castle";
    // Sky, or the far wall indoors.
    for (int y = 0; y < s.horizon; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double t = indoors ? 0.25 + 0.35 * y / s.horizon : 0.15 + 0.85 * y / s.horizon;
            c.Set(x, y, Dithered(s.sky, t, x, y));
        }
    // Each draw from the sequence is a statement of its own, so that the order
    // of the draws never rests on the order a compiler evaluates a call's
    // arguments in; the row of a star or a spot comes before its column.
    if (s.kind == "night")
        for (int k = 0; k < 70; ++k) {  // stars
            // MakeBackgrounds accepts no horizon below 40, so this range is at least 20 rows.
            int y = seq.Below(s.horizon - 20);
            int x = seq.Below(kWidth);
            c.Set(x, y, k % 5 ? 12 : 48);
        }
    if (s.kind == "castle") {
        // Pillars and tall windows onto the night.
        for (int px = 0; px < kWidth; px += 80) {
            for (int y = 0; y < s.horizon; ++y)
                for (int x = px; x < px + 22; ++x) c.Set(x, y, Dithered(s.far, 0.3 + 0.6 * (x - px) / 22.0, x, y));
            for (int y = 14; y < 60; ++y)
                for (int x = px + 44; x < px + 58; ++x) {
                    // Rounds the window's top with a circle of radius 7 about row 21: on row 14
                    // only column px + 51 is lit.
                    bool arch = y < 21 && (x - px - 51) * (x - px - 51) + (y - 21) * (y - 21) > 49;
                    if (!arch) c.Set(x, y, Dithered(Ramp{176, 183}, 0.2 + 0.6 * (y - 14) / 46.0, x, y));
                }
        }
        for (int k = 0; k < 12; ++k) {  // stars in the windows
            int y = 22 + seq.Below(30);
            // Three stars to a window, in columns px + 47 to px + 54 and below the arch, so none
            // lands on the wall.
            int x = 44 + 80 * (k % 4) + 3 + seq.Below(8);
            c.Set(x, y, 48);
        }
    }
    if (indoors && s.kind != "castle")
        for (int k = 0; k < 40; ++k) {  // the rock face: darker blocks
            int x = seq.Below(kWidth), y = seq.Below(s.horizon), w = 6 + seq.Below(18), h = 3 + seq.Below(8);
            for (int yy = y; yy < std::min(y + h, s.horizon); ++yy)
                for (int xx = x; xx < x + w; ++xx) c.Set(xx, yy, Dithered(s.sky, 0.15 + 0.2 * (yy - y) / h, xx, yy));
        }
    if (indoors && s.kind != "castle")
        for (int k = 0; k < 26; ++k) {  // hanging rock
            // The spike narrows towards its tip: with w = 5 and len = 10 it goes from 11 columns
            // to one. At most 27 rows long, it ends above the smallest horizon.
            int x = seq.Below(kWidth), len = 6 + seq.Below(22), w = 3 + seq.Below(5);
            for (int y = 0; y < len; ++y)
                for (int xx = x - w * (len - y) / len; xx <= x + w * (len - y) / len; ++xx)
                    c.Set(xx, y, Dithered(s.far, 0.2 + 0.5 * (xx - x + w) / (2.0 * w + 1), xx, y));
        }
    // The far layer.
    if (!indoors || s.kind == "lair")
        for (int x = 0; x < kWidth; ++x) {
            // Hills stretch the outline 2.2 times, to at most 55 rows. Over a horizon at row 40
            // that could start above the canvas, so the loop below begins at row 0 or lower.
            int top = s.horizon - int(FarHeight(s, seq, x) * (s.kind == "hills" ? 2.2 : 1.0));
            for (int y = std::max(0, top); y < s.horizon; ++y)
                c.Set(x, y, Dithered(s.far, 0.25 + 0.5 * (y - top) / double(s.horizon - top + 1), x, y));
        }
    if (s.kind == "forest" || s.kind == "meadow" || s.kind == "snow" || s.kind == "night") {
        Ramp leaves = s.kind == "snow" ? Ramp{33, 40} : s.far;
        int count = s.kind == "forest" ? 14 : 4;
        for (int k = 0; k < count; ++k) {  // its size, then its foot, then its column
            int size = (s.kind == "forest" ? 22 : 12) + seq.Below(10);
            // The foot may reach row horizon + 1; the ground, painted afterwards, covers that
            // part.
            int base = s.horizon - 2 + seq.Below(4);
            // Spreads the trees evenly, then shifts each by up to 17 columns: in a forest, k = 3
            // gives 67, so a column from 77 to 94.
            int x = 10 + (k * 317 / count + seq.Below(18)) % kWidth;
            Tree(c, x, base, size, leaves, seq);
        }
    }
    // The ground, lighter towards the front.
    for (int y = s.horizon; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double depth = double(y - s.horizon) / (kHeight - s.horizon);
            // The noise moves the shade by at most 0.06. It is drawn before the carpet is tested,
            // so each ground pixel uses one draw in every scene.
            double t = 0.3 + 0.55 * depth + 0.12 * (seq.Next() - 0.5);
            if (s.kind == "castle") {
                bool carpet = std::abs(x - 160) < 30 + 60 * depth;
                if (carpet) {
                    c.Set(x, y, Dithered(Ramp{113, 120}, 0.3 + 0.5 * depth, x, y));
                    continue;
                }
                // Darkens the joints between slabs 12 rows high and 32 columns wide. The division
                // comes first, so every second course shifts by 16: joints at columns 0 and 32,
                // then at 16 and 48.
                if ((y - s.horizon) % 12 == 0 || (x + (y - s.horizon) / 12 * 16) % 32 == 0) t -= 0.3;
            }
            c.Set(x, y, Dithered(s.ground, t, x, y));
        }
    // Texture: tufts, stones, flowers, pools, cracks.
    for (int k = 0; k < 260; ++k) {
        int x = seq.Below(kWidth), y = s.horizon + 2 + seq.Below(kHeight - s.horizon - 2);
        double depth = double(y - s.horizon) / (kHeight - s.horizon);
        if (s.kind == "meadow" || s.kind == "forest" || s.kind == "night" || s.kind == "swamp") {
            int len = 1 + int(3 * depth);
            c.Line(x, y, x + seq.Below(3) - 1, y - len, s.ground.last);
            if (s.kind == "meadow" && k % 9 == 0) c.Set(x, y - len - 1, k % 2 ? 197 : 141);
        } else if (s.kind == "desert" || s.kind == "snow") {
            c.Set(x, y, k % 3 ? s.ground.last : s.ground.first + 2);
        } else if (s.kind != "castle") {
            c.Set(x, y, s.ground.first);
            c.Set(x + 1, y, s.ground.last);
        }
    }
    if (s.kind == "swamp")
        for (int k = 0; k < 6; ++k) {
            // Pools differ in width but are seven rows high. The outer rows come out shorter: for
            // rx = 20 they reach 10 columns to each side.
            int cx = seq.Below(kWidth), cy = s.horizon + 10 + seq.Below(60), rx = 14 + seq.Below(20);
            for (int y = cy - 3; y <= cy + 3; ++y)
                for (int x = cx - rx; x <= cx + rx; ++x) {
                    double d = std::pow((x - cx) / double(rx), 2) + std::pow((y - cy) / 3.5, 2);
                    if (d <= 1) c.Set(x, y, Dithered(Ramp{81, 88}, 0.3 + 0.5 * (y - cy + 3) / 7.0, x, y));
                }
        }
    if (s.kind == "lair")
        for (int k = 0; k < 9; ++k) {  // glowing cracks in the floor
            int x = seq.Below(kWidth), y = s.horizon + 8 + seq.Below(66);
            for (int step = 0; step < 18; ++step) {
                // A step moves from 1 column back to 5 forward and at most 1 row up or down, so a
                // crack drifts to the right.
                int nx = x + seq.Below(7) - 3 + 2, ny = y + seq.Below(3) - 1;
                c.Line(x, y, nx, ny, 128 + seq.Below(10));
                x = nx, y = ny;
            }
        }
    if (s.kind == "cave" || s.kind == "hills" || s.kind == "lair" || s.kind == "desert")
        for (int k = 0; k < 5; ++k) {  // its size, then its foot, then its column
            int r = 3 + seq.Below(5);
            int y = s.horizon + 6 + seq.Below(20);
            int x = seq.Below(kWidth);
            Rock(c, x, y, r, Ramp{97, 108});
        }
    return c;
}

void MakeBackgrounds(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "battle/backgrounds.txt");
    bool first = false;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        if (w.size() != 7) Fail(file, at, "a background line is: n, scene, horizon, three ramps, seed");
        int n = ParseNumber(file, at, w[0], 1, 999);
        Scene s;
        s.kind = w[1];
        static const char* kKinds[] = {"meadow", "forest", "desert", "snow", "swamp",
                                       "cave",   "hills",  "night",  "lair", "castle"};
        if (std::find(std::begin(kKinds), std::end(kKinds), s.kind) == std::end(kKinds))
            Fail(file, at, "no scene \"" + s.kind + "\"");
        // PaintScene needs these bounds: the stars take their rows from the horizon less 20, and
        // the ground divides by kHeight less the horizon.
        s.horizon = ParseNumber(file, at, w[2], 40, 120);
        try {
            s.sky = ParseRamp(w[3]), s.far = ParseRamp(w[4]), s.ground = ParseRamp(w[5]);
        } catch (const SourceError& e) {
            Fail(file, at, e.what());
        }
        // The seed belongs to the line, so changing or moving one background leaves the pictures
        // of the others as they were.
        s.seed = uint32_t(ParseNumber(file, at, w[6], 0, 1000000));
        first = first || n == 1;
        WriteGameFile(paths, "gif\\fundo" + std::to_string(n) + ".scr", PaintScene(s).Picture());
    }
    if (!first) Fail(file, "background 1 stands in for every missing one and must be made");
}

// One frame k (1..frames) of an effect.
Canvas PaintEffect(const std::string& kind, int k, int frames, const Ramp& ramp, Sequence& seq) {
    Canvas c(64, 75);
    // k starts at 1, so p is never 0 and reaches 1 in the last frame: five frames give 0.2, 0.4,
    // 0.6, 0.8 and 1.
    const double p = double(k) / frames;  // 0..1 through the effect
    auto glow = [&](double cx, double cy, double r, double heat) {
        for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
            for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
                double d = std::hypot(x - cx, y - cy) / r;
                // The noise puts the limit between 0.875 and 1.125 of the radius, which frays the
                // rim. Each pixel of the square uses a draw, painted or not.
                if (d > 1 + 0.25 * (seq.Next() - 0.5)) continue;
                c.Set(x, y, Dithered(ramp, heat * (1.05 - d * 0.8), x, y));
            }
    };
    if (kind == "ball" || kind == "fall") {
        double endY = kind == "ball" ? 30 : 56;
        double cy = 4 + (endY - 4) * p, cx = 32 + (kind == "ball" ? 6 * (1 - p) : 0);
        // The tail is painted from its far end, radius 2 and heat 0.1, to radius 5 and heat 0.4
        // beside the head, so the brighter parts cover the dimmer ones.
        for (int t = 4; t >= 1; --t) glow(cx + 2.0 * t * (1 - p), cy - 5.0 * t, 6 - t, 0.5 - 0.1 * t);
        glow(cx, cy, kind == "ball" ? 8 : 9, 1.0);
        if (kind == "fall" && k == frames)
            for (int r = 0; r < 12; ++r) {
                double a = 2 * kPi * r / 12;
                c.Line(32, int(endY), 32 + int(20 * std::cos(a)), int(endY + 10 * std::sin(a)), ramp.last - r % 3);
            }
    } else if (kind == "burst") {
        // The radius peaks at 28 when p is 5/6 and is about 27 in the last frame, where the heat
        // drops to 0.45.
        double r = 6 + 22 * std::sin(p * kPi * 0.6);
        double heat = k == frames ? 0.45 : 1.0 - 0.3 * p;
        glow(32, 40, r, heat);
        for (int s = 0; s < 10 + 4 * k; ++s) {
            double a = seq.Next() * 2 * kPi, d = r * (0.9 + 0.5 * seq.Next());
            c.Set(32 + int(d * std::cos(a)), 40 + int(d * std::sin(a)), ramp.last);
        }
    } else if (kind == "shards") {
        glow(32, 40, 6 + 6 * p, 1.0 - 0.4 * p);
        for (int s = 0; s < 10; ++s) {
            // The splinters keep a length of 8 while both ends move outwards; the inner end is 28
            // from the centre in the last frame.
            double a = 2 * kPi * s / 10 + 0.3, d1 = 4 + 24 * p, d2 = d1 + 8;
            int x1 = 32 + int(d1 * std::cos(a)), y1 = 40 + int(d1 * std::sin(a));
            int x2 = 32 + int(d2 * std::cos(a)), y2 = 40 + int(d2 * std::sin(a));
            c.Line(x1, y1, x2, y2, ramp.last);
            c.Line(x1 + 1, y1, x2 + 1, y2, ramp.first + (ramp.last - ramp.first) / 2);
        }
    } else if (kind == "bolt") {
        // The bolt has its full length once p passes 1 / 1.4, about 0.71: of five frames, the
        // first stops at row 20 and the fourth is complete. Its start and path are drawn anew for
        // each frame.
        int x = 30 + seq.Below(5), reach = int(74 * std::min(1.0, p * 1.4));
        for (int y = 0; y < reach; y += 4) {
            int nx = std::clamp(x + seq.Below(13) - 6, 8, 56);
            c.Line(x, y, nx, y + 4, ramp.last);
            c.Line(x + 1, y, nx + 1, y + 4, ramp.first + 3);
            c.Line(x - 1, y, nx - 1, y + 4, ramp.first + 1);
            if (seq.Below(4) == 0) c.Line(nx, y + 4, nx + seq.Below(17) - 8, y + 10, ramp.first + 4);
            x = nx;
        }
    } else if (kind == "flame" || kind == "pillar") {
        const bool pillar = kind == "pillar";
        for (int x = 4; x < 60; ++x) {
            double centre = 1 - std::abs(x - 32) / 28.0;
            // Highest near column 32 and lower towards the sides; k in the sine moves the tongues
            // from frame to frame. A full pillar stays under 70 + 4 = 74, so it fits the canvas's
            // 75 rows.
            double h = (pillar ? 70 : 30) * p * centre * (0.7 + 0.3 * std::sin(x * 0.9 + k * 2.1)) + 4 * seq.Next();
            for (int y = 74; y > 74 - h; --y) {
                double heat = 1 - (74 - y) / (h + 1);
                c.Set(x, y, Dithered(ramp, 0.2 + 0.8 * heat * (0.6 + 0.4 * centre), x, y));
            }
        }
    } else {  // sparkle
        for (int s = 0; s < 14; ++s) {
            // The stars climb 60 rows over the effect; those that pass the top edge are dropped by
            // the canvas.
            double x = 8 + 48 * seq.Next(), y = 70 - 60 * p - 20 * seq.Next();
            int colour = s % 3 == 0 ? 48 : ramp.last - seq.Below(3);
            c.Set(int(x), int(y), colour);
            if (s % 2 == 0) {
                c.Set(int(x) - 1, int(y), ramp.first + 4);
                c.Set(int(x) + 1, int(y), ramp.first + 4);
                c.Set(int(x), int(y) - 1, ramp.first + 4);
                c.Set(int(x), int(y) + 1, ramp.first + 4);
            }
        }
        for (int a = 0; a < 40; ++a) {  // the ring of light at the hero's feet
            double t = 2 * kPi * a / 40;
            c.Set(32 + int((12 + 10 * p) * std::cos(t)), 66 + int(4 * std::sin(t)), a % 2 ? 49 : 48);
        }
    }
    return c;
}

void MakeEffects(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "battle/effects.txt");
    // PaintEffect paints a kind it does not test for as sparkle, so this list keeps a misspelt
    // kind from passing as one. A kind added here needs its own branch there.
    static const char* kKinds[] = {"sparkle", "ball", "burst", "shards", "bolt", "flame", "pillar", "fall"};
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        if (w.size() != 4) Fail(file, at, "an effect line is: name, kind, frames, colours");
        if (std::find(std::begin(kKinds), std::end(kKinds), w[1]) == std::end(kKinds))
            Fail(file, at, "no effect kind \"" + w[1] + "\"");
        int frames = ParseNumber(file, at, w[2], 1, 20);
        Ramp ramp;
        try {
            ramp = ParseRamp(w[3]);
        } catch (const SourceError& e) {
            Fail(file, at, e.what());
        }
        // Seeded by the line's place in the file, so a line inserted above changes this effect's
        // random details. The frames share the sequence and must be painted in order.
        Sequence seq(uint32_t(at + 1));
        for (int k = 1; k <= frames; ++k)
            WriteGameFile(paths, "ani\\" + w[0] + "." + std::to_string(k),
                          PaintEffect(w[1], k, frames, ramp, seq).Picture());
    }
}

}  // namespace

void MakeBattlePictures(const BuildPaths& paths) {
    MakeIcons(paths);
    MakeBackgrounds(paths);
    MakeEffects(paths);
}

}  // namespace mkgame
