/*
 * Paints a 320 x 200 scene by running the text commands of a title source one after another, each
 * over what the earlier ones left. PaintScene selects the lines of the wanted layers, PaintCommand
 * splits a line and picks the drawing function by its first word, and that function reads its own
 * numbers and colours and changes the canvas. Order therefore matters: water mirrors, and fog
 * veils, what is there already. The painter carries two caches from call to call, the canvas below
 * the first logo and the placed logos, so a painter must stay with one unchanged source.
 */
#include "content/builder/title_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace mkgame {
namespace {

constexpr int kW = 320, kH = 200;

// sky Y1 Y2 C1 C2 ...: rows Y1..Y2 from the first colour to the last.
void DrawSky(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    // The counts include the command word itself, so a sky takes from 2 to 9 colours.
    ExpectWords(f, at, w, 5, 12, "sky Y1 Y2 COLOUR COLOUR ...");
    // Y1 is the lower limit for Y2, so the rows cannot run backwards. A sky of one row takes the
    // first colour, without dividing by zero.
    int y1 = int(WordNumber(f, at, w, 1, 0, 199)), y2 = int(WordNumber(f, at, w, 2, y1, 199));
    std::vector<Rgb> stops;
    for (size_t i = 3; i < w.size(); ++i) stops.push_back(WordColour(f, at, w, i));
    for (int y = y1; y <= y2; ++y) {
        Rgb colour = Along(stops, y2 > y1 ? double(y - y1) / (y2 - y1) : 0);
        for (int x = 0; x < kW; ++x) c.Set(x, y, colour);
    }
}

// glow X Y R COLOUR PERCENT: light that fades out to the radius.
void DrawGlow(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 6, 6, "glow X Y R COLOUR PERCENT");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2), r = WordNumber(f, at, w, 3, 1, 400);
    Rgb colour = WordColour(f, at, w, 4);
    double strength = WordNumber(f, at, w, 5, 0, 400) / 100;
    // The centre may lie off the screen, so the box around it is cut to the canvas.
    for (int y = std::max(0, int(y0 - r)); y <= std::min(kH - 1, int(y0 + r)); ++y)
        for (int x = std::max(0, int(x0 - r)); x <= std::min(kW - 1, int(x0 + r)); ++x) {
            // The square makes the light fall quickly: halfway to the radius a quarter of the
            // strength is left. Percentages above 100 are allowed and brighten the middle further.
            double d = 1 - std::hypot(x + 0.5 - x0, y + 0.5 - y0) / r;
            if (d > 0) c.Add(x, y, colour, strength * d * d);
        }
}

// disc X Y R LIGHT DARK, moon X Y R LIGHT DARK: lit from the top left; the
// moon has its darker seas.
void DrawDisc(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w, bool moon) {
    ExpectWords(f, at, w, 6, 6, moon ? "moon X Y R LIGHT DARK" : "disc X Y R LIGHT DARK");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2), r = WordNumber(f, at, w, 3, 0.5, 400);
    Rgb light = WordColour(f, at, w, 4), dark = WordColour(f, at, w, 5);
    Coverage disc(kW, kH);
    CoverDisc(disc, x0, y0, r);
    for (int y = std::max(0, int(y0 - r - 1)); y <= std::min(kH - 1, int(y0 + r + 1)); ++y)
        for (int x = std::max(0, int(x0 - r - 1)); x <= std::min(kW - 1, int(x0 + r + 1)); ++x) {
            // Shade runs along the diagonal: 0.5 at the centre, and past 0 or 1 at the top left
            // and bottom right rims (0.5 - 1.41 / 2.6 is below 0), where the clamp holds it.
            double t = std::clamp(0.5 + ((x - x0) + (y - y0)) / (2.6 * r), 0.0, 1.0);
            // The seas come from noise with a fixed seed, read at screen positions, so moving the
            // moon changes which seas it shows.
            if (moon) t = std::clamp(t * 0.6 + 0.7 * SmoothStep(0.5, 0.7, Fractal(77, x / 4.0, y / 4.0, 3)), 0.0, 1.0);
            c.Blend(x, y, Mix(light, dark, t), disc.At(x, y));
        }
}

// crescent X Y R COLOUR DX DY: a disc without the disc moved by DX, DY.
void DrawCrescent(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 7, 7, "crescent X Y R COLOUR DX DY");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2), r = WordNumber(f, at, w, 3, 0.5, 400);
    Rgb colour = WordColour(f, at, w, 4);
    Coverage lit(kW, kH), shade(kW, kH);
    CoverDisc(lit, x0, y0, r);
    double dx = WordNumber(f, at, w, 5), dy = WordNumber(f, at, w, 6);
    CoverDisc(shade, x0 + dx, y0 + dy, r);
    // Multiplying by the inverse of the second disc keeps both edges smooth. With DX positive and
    // DY 0 the sliver left over is on the left.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Blend(x, y, colour, lit.At(x, y) * (1 - shade.At(x, y)));
}

// ring X Y R WIDTH COLOUR
void DrawRing(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 6, 6, "ring X Y R WIDTH COLOUR");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2), r = WordNumber(f, at, w, 3, 1, 400), width = WordNumber(f, at, w, 4, 0.5, 100);
    Rgb colour = WordColour(f, at, w, 5);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double d = std::abs(std::hypot(x + 0.5 - x0, y + 0.5 - y0) - r);
            // `d` is the distance from the middle of the band. At WIDTH 4 the ring is solid up to
            // 1.5 pixels, half at 2 and gone at 2.5.
            c.Blend(x, y, colour, std::clamp(width / 2 - d + 0.5, 0.0, 1.0));
        }
}

// stars SEED COUNT X1 Y1 X2 Y2 COLOUR: thicker towards the top, a few
// bright ones with rays.
void DrawStars(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 8, 8, "stars SEED COUNT X1 Y1 X2 Y2 COLOUR");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    int count = int(WordNumber(f, at, w, 2, 0, 5000));
    double x1 = WordNumber(f, at, w, 3), y1 = WordNumber(f, at, w, 4), x2 = WordNumber(f, at, w, 5), y2 = WordNumber(f, at, w, 6);
    Rgb colour = WordColour(f, at, w, 7);
    for (int k = 0; k < count; ++k) {
        // Place and brightness depend on the seed and the star's number, so raising COUNT adds
        // stars without moving the earlier ones.
        double u = Hash01(seed, k, 1), v = Hash01(seed, k, 2), bright = Hash01(seed, k, 3);
        // Squaring v crowds the stars towards Y1: v = 0.5 lands a quarter of the way down.
        int x = int(x1 + u * (x2 - x1)), y = int(y1 + v * v * (y2 - y1));
        // The cube keeps most stars faint: `bright` 0.5 gives about 0.34 before the dimming
        // towards the bottom, which goes down to 0.4 of that.
        double b = (0.25 + 0.75 * bright * bright * bright) * (1 - 0.6 * v * v);
        c.Add(x, y, colour, b);
        if (bright > 0.93) {
            for (int d : {-1, 1}) {
                c.Add(x + d, y, colour, b * 0.45);
                c.Add(x, y + d, colour, b * 0.45);
            }
            if (bright > 0.98)
                for (int d : {-2, 2}) {
                    c.Add(x + d, y, colour, b * 0.2);
                    c.Add(x, y + d, colour, b * 0.2);
                }
        }
    }
}

// clouds SEED Y1 Y2 COLOUR PERCENT: long thin banks across the sky.
void DrawClouds(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 6, 6, "clouds SEED Y1 Y2 COLOUR PERCENT");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    // Y2 must be at least one row below Y1, because the lighting further down divides by their
    // difference.
    int y1 = int(WordNumber(f, at, w, 2, 0, 199)), y2 = int(WordNumber(f, at, w, 3, y1 + 1, 199));
    Rgb colour = WordColour(f, at, w, 4);
    double strength = WordNumber(f, at, w, 5, 0, 100) / 100;
    for (int y = y1; y <= y2; ++y) {
        // Half a sine wave, highest in the middle of the band. Near its first and last rows the
        // noise is scaled to little more than 0.55, so it must pass about 0.87 to show, and the
        // banks thin out there instead of being cut off.
        double profile = std::sin(std::numbers::pi * (y - y1 + 0.5) / (y2 - y1 + 1));
        for (int x = 0; x < kW; ++x) {
            // Noise is stretched far more along x than along y, which draws the banks out flat.
            double n = Fractal(seed, x / 70.0, y / 9.0, 5);
            double a = SmoothStep(0.48, 0.72, n * (0.55 + 0.45 * profile)) * strength;
            // Lit from below: the undersides are lighter.
            double lower = 0.8 + 0.3 * double(y - y1) / (y2 - y1);
            c.Blend(x, y, Scaled(colour, lower), a);
        }
    }
}

// fog Y1 Y2 COLOUR PERCENT: haze thickening downwards.
void DrawFog(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 5, 5, "fog Y1 Y2 COLOUR PERCENT");
    int y1 = int(WordNumber(f, at, w, 1, 0, 199)), y2 = int(WordNumber(f, at, w, 2, y1 + 1, 199));
    Rgb colour = WordColour(f, at, w, 3);
    double strength = WordNumber(f, at, w, 4, 0, 100) / 100;
    for (int y = y1; y <= y2; ++y)
        for (int x = 0; x < kW; ++x) {
            // SmoothStep starts from nothing at Y1 and is full at Y2, where the fog stops at once,
            // so something should cover the rows below or Y2 should be 199. The noise varies the
            // density: a value of 0.5 gives a factor of 0.8.
            double t = SmoothStep(y1, y2, y) * (0.8 + 0.4 * Fractal(9, x / 40.0, y / 6.0, 3) - 0.2);
            c.Blend(x, y, colour, strength * t);
        }
}

// shape down|across|rock FROM TO x,y x,y ...: a polygon shaded from one
// colour to the other, top to bottom or left to right; rock goes left to
// right too, broken by grain and ledges.
void DrawShape(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    // Seven words mean three corners, the fewest that enclose an area. There is no upper limit,
    // and the size is tested first so that w[1] exists.
    if (w.size() < 7 || (w[1] != "down" && w[1] != "across" && w[1] != "rock"))
        Fail(f, at, "expected \"shape down|across|rock FROM TO x,y x,y x,y ...\"");
    Rgb from = WordColour(f, at, w, 2), to = WordColour(f, at, w, 3);
    std::vector<Point> corners;
    for (size_t i = 4; i < w.size(); ++i) corners.push_back(WordPoint(f, at, w, i));
    // The colours stretch between the polygon's own outermost corners, including corners off the
    // screen. A shape reaching from x = -100 to 100 is already halfway to the second colour at the
    // left border.
    double low = 1e9, high = -1e9;
    for (const Point& p : corners) {
        double v = w[1] == "down" ? p.y : p.x;
        low = std::min(low, v), high = std::max(high, v);
    }
    Coverage shape(kW, kH);
    CoverPolygon(shape, corners);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            float a = shape.At(x, y);
            if (a <= 0) continue;
            double v = w[1] == "down" ? y + 0.5 : x + 0.5;
            // The floor of 1 avoids dividing by zero when the corners share one coordinate.
            double t = std::clamp((v - low) / std::max(1.0, high - low), 0.0, 1.0);
            if (w[1] == "rock") {
                // The line's index is the noise seed, so two rocks in one file differ, and adding
                // a line above a rock changes its grain. Ledges pull the shade back towards the
                // first colour.
                double ledge = Fractal(at, x / 18.0 + y / 9.0, y / 4.0, 3);
                t = std::clamp(t + 0.3 * (Fractal(at + 1, x / 5.0, y / 5.0, 3) - 0.5) - (ledge > 0.6 ? 0.18 : 0), 0.0, 1.0);
            }
            c.Blend(x, y, Mix(from, to, t), a);
        }
}

// The reference points into the source's own map, so it lasts as long as that entry does.
const Art& FindArt(const TitleSource& s, size_t at, const std::string& name) {
    auto found = s.art.find(name);
    if (found == s.art.end()) Fail(s.file, at, "no art \"" + name + "\" in this file");
    return found->second;
}

// silhouette NAME X Y SCALE COLOUR: the art's cells as one smooth shape.
void DrawSilhouette(RgbCanvas& c, const TitleSource& s, size_t at, const Words& w) {
    ExpectWords(s.file, at, w, 6, 6, "silhouette NAME X Y SCALE COLOUR");
    const Art& art = FindArt(s, at, w[1]);
    std::vector<std::vector<bool>> cells;
    for (const std::string& row : art.rows) {
        cells.emplace_back();
        // A dot is an empty cell; any other character counts as filled, whatever its colour in the
        // key.
        for (char ch : row) cells.back().push_back(ch != '.');
    }
    Coverage shape(kW, kH);
    double x = WordNumber(s.file, at, w, 2), y = WordNumber(s.file, at, w, 3), scale = WordNumber(s.file, at, w, 4, 0.25, 20);
    CoverGrid(shape, cells, x, y, scale);
    FillCovered(c, shape, WordColour(s.file, at, w, 5));
}

// sprite NAME X Y SCALE: the art's cells in their own colours.
void DrawSprite(RgbCanvas& c, const TitleSource& s, size_t at, const Words& w) {
    ExpectWords(s.file, at, w, 5, 5, "sprite NAME X Y SCALE");
    const Art& art = FindArt(s, at, w[1]);
    // Position and scale are cut to whole pixels, so a scale of 2.7 draws cells of 2 x 2. A
    // silhouette keeps the fraction.
    int x0 = int(WordNumber(s.file, at, w, 2)), y0 = int(WordNumber(s.file, at, w, 3)), scale = int(WordNumber(s.file, at, w, 4, 1, 20));
    for (size_t r = 0; r < art.rows.size(); ++r)
        for (size_t k = 0; k < art.rows[r].size(); ++k) {
            char ch = art.rows[r][k];
            if (ch == '.') continue;
            // Each cell becomes a solid square that replaces what was below it, with no blending.
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx) c.Set(x0 + int(k) * scale + dx, y0 + int(r) * scale + dy, art.key.at(ch));
        }
}

// lights SEED COUNT X1 Y1 X2 Y2 COLOUR: small lights with a halo: windows
// far away, embers in the air.
void DrawLights(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 8, 8, "lights SEED COUNT X1 Y1 X2 Y2 COLOUR");
    uint32_t seed = uint32_t(WordNumber(f, at, w, 1, 0, 1e6));
    int count = int(WordNumber(f, at, w, 2, 0, 2000));
    double x1 = WordNumber(f, at, w, 3), y1 = WordNumber(f, at, w, 4), x2 = WordNumber(f, at, w, 5), y2 = WordNumber(f, at, w, 6);
    Rgb colour = WordColour(f, at, w, 7);
    for (int k = 0; k < count; ++k) {
        int x = int(x1 + Hash01(seed, k, 1) * (x2 - x1)), y = int(y1 + Hash01(seed, k, 2) * (y2 - y1));
        double b = 0.5 + 0.5 * Hash01(seed, k, 3);
        // The halo spans 7 x 7 pixels and is added first. The middle is then blended, which draws
        // it towards the light's own colour instead of brightening it further.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                double d = 1 - std::hypot(dx, dy) / 3.5;
                if (d > 0) c.Add(x + dx, y + dy, colour, 0.22 * b * d * d);
            }
        c.Blend(x, y, colour, b);
    }
}

// vignette PERCENT: the corners darken.
void DrawVignette(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 2, 2, "vignette PERCENT");
    double strength = WordNumber(f, at, w, 1, 0, 100) / 100;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Scaled to the screen's half width and half height, so the squared distance is about
            // 1 at the middle of each side and 2 in the corners. That gives half the strength at
            // the sides and all of it in the corners.
            double dx = (x + 0.5 - 160) / 160, dy = (y + 0.5 - 100) / 100;
            double d = SmoothStep(0.55, 1.45, dx * dx + dy * dy);
            c.Blend(x, y, Rgb{0, 0, 0}, strength * d);
        }
}

// water Y1 Y2 TINT PERCENT: rows Y1..Y2 mirror what is above Y1, rippled
// and tinted.
void DrawWater(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 5, 5, "water Y1 Y2 TINT PERCENT");
    // Y1 starts at 1 so that there is at least one row above to mirror.
    int y1 = int(WordNumber(f, at, w, 1, 1, 199)), y2 = int(WordNumber(f, at, w, 2, y1, 199));
    Rgb tint = WordColour(f, at, w, 3);
    double strength = WordNumber(f, at, w, 4, 0, 100) / 100;
    RgbCanvas above = c;
    for (int y = y1; y <= y2; ++y) {
        double depth = double(y - y1 + 1);
        for (int x = 0; x < kW; ++x) {
            // The ripple grows over the first six rows, which keeps the shoreline nearly straight.
            double ripple = 1.6 * std::sin(y * 1.3 + 3 * Fractal(5, x / 30.0, y / 3.0, 2)) * std::min(1.0, depth / 6);
            // Row Y1 shows the row just above it, the next row the one above that. Where the water
            // is deeper than the picture above it, row 0 repeats.
            int sx = std::clamp(int(x + ripple), 0, kW - 1), sy = std::max(0, y1 - int(depth));
            // The tint deepens by up to 0.3 towards the last row, and is capped at full tint.
            c.Set(x, y, Mix(above.At(sx, sy), tint, std::min(1.0, strength + depth / (y2 - y1 + 1) * 0.3)));
        }
    }
}

// rays X Y COLOUR PERCENT: soft shafts of light from a point.
void DrawRays(RgbCanvas& c, const SourceFile& f, size_t at, const Words& w) {
    ExpectWords(f, at, w, 5, 5, "rays X Y COLOUR PERCENT");
    double x0 = WordNumber(f, at, w, 1), y0 = WordNumber(f, at, w, 2);
    Rgb colour = WordColour(f, at, w, 3);
    double strength = WordNumber(f, at, w, 4, 0, 100) / 100;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            double a = std::atan2(y + 0.5 - y0, x + 0.5 - x0), d = std::hypot(x - x0, y - y0);
            // Noise is read by angle alone, so its value holds along a whole line from the point,
            // and that makes a shaft. The exponential leaves about 37 percent of the light at 170
            // pixels.
            double shaft = SmoothStep(0.55, 0.85, Noise(31, a * 9));
            c.Add(x, y, colour, strength * shaft * std::exp(-d / 170));
        }
}

void DrawLogo(RgbCanvas& c, ScenePainter& painter, size_t at, const Words& w, const LogoState& state) {
    const SourceFile& f = painter.source->file;
    ExpectWords(f, at, w, 12, 12, "logo TEXT CENTRE_X TOP SCALE FACE1 FACE2 FACE3 FACE4 EDGE OUTLINE GLOW");
    // Placement is kept under the line's index, so text, centre, top and scale are read on the
    // first call alone. Colours are read again each time.
    auto placed = painter.logos.find(at);
    if (placed == painter.logos.end()) {
        PlacedLogo logo;
        double centre = WordNumber(f, at, w, 2), top = WordNumber(f, at, w, 3), scale = WordNumber(f, at, w, 4, 0.5, 10);
        // Fails before anything is stored, so the cache never holds a half-placed logo.
        if (!PlaceLogo(*painter.letters, w[1], centre, top, scale, logo))
            Fail(f, at, "content/title/letters.txt has no letter for every character of \"" + w[1] + "\"");
        placed = painter.logos.emplace(at, std::move(logo)).first;
    }
    LogoLook look;
    for (int i = 0; i < 4; ++i) look.face[i] = WordColour(f, at, w, size_t(5 + i));
    look.edge = WordColour(f, at, w, 9);
    look.outline = WordColour(f, at, w, 10);
    look.glow = WordColour(f, at, w, 11);
    PaintLogo(c, placed->second, look, state);
}

}  // namespace

void FillCovered(RgbCanvas& c, const Coverage& shape, const Rgb& colour, double alpha) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Blend(x, y, colour, shape.At(x, y) * alpha);
}

namespace {

// Expects a line with at least one word, since w[0] is read unchecked. A new command needs a
// branch here, because a name that matches none paints nothing.
void PaintCommand(RgbCanvas& c, ScenePainter& painter, size_t at, const LogoState& logo) {
    const TitleSource& s = *painter.source;
    Words w = SplitWords(StripComment(s.file.lines[at]));
    const std::string& name = w[0];
    if (name == "sky") DrawSky(c, s.file, at, w);
    else if (name == "glow") DrawGlow(c, s.file, at, w);
    else if (name == "moon" || name == "disc") DrawDisc(c, s.file, at, w, name == "moon");
    else if (name == "crescent") DrawCrescent(c, s.file, at, w);
    else if (name == "ring") DrawRing(c, s.file, at, w);
    else if (name == "stars") DrawStars(c, s.file, at, w);
    else if (name == "clouds") DrawClouds(c, s.file, at, w);
    else if (name == "fog") DrawFog(c, s.file, at, w);
    else if (name == "shape") DrawShape(c, s.file, at, w);
    else if (name == "silhouette") DrawSilhouette(c, s, at, w);
    else if (name == "sprite") DrawSprite(c, s, at, w);
    else if (name == "lights") DrawLights(c, s.file, at, w);
    else if (name == "vignette") DrawVignette(c, s.file, at, w);
    else if (name == "water") DrawWater(c, s.file, at, w);
    else if (name == "rays") DrawRays(c, s.file, at, w);
    else if (name == "logo") DrawLogo(c, painter, at, w, logo);
    else if (name == "mountains") DrawMountains(c, s.file, at, w);
    else if (name == "hills") DrawHills(c, s.file, at, w);
    else if (name == "pines") DrawPines(c, s.file, at, w);
    else if (name == "house") DrawHouse(c, s.file, at, w);
    else if (name == "castle") DrawCastle(c, s.file, at, w);
    else if (name == "wall") DrawWall(c, s.file, at, w);
    else if (name == "cave") DrawCave(c, s.file, at, w);
    else if (name == "mound") DrawMound(c, s.file, at, w);
}

}  // namespace

// Only the logo changes from frame to frame: what lies under it is painted
// once for each set of layers and kept.
RgbCanvas PaintScene(ScenePainter& painter, const SceneState& state) {
    const TitleSource& s = *painter.source;
    std::vector<size_t> lines;
    std::string key;
    // The line break after each name keeps "ab", "c" apart from "a", "bc". The same layers in
    // another order get an entry of their own, though they paint alike.
    for (const std::string& layer : state.layers) key += layer + "\n";
    for (const TitleCommand& command : s.commands)
        if (state.layers.empty() ||
            std::find(state.layers.begin(), state.layers.end(), command.layer) != state.layers.end())
            lines.push_back(command.at);
    auto cached = painter.underLogo.find(key);
    if (cached == painter.underLogo.end()) {
        RgbCanvas c(kW, kH);
        size_t next = 0;
        // Stops at the first logo, since all that follows may lie over it. Slow commands are
        // cheapest before that line.
        for (; next < lines.size() && SplitWords(s.file.lines[lines[next]])[0] != "logo"; ++next)
            PaintCommand(c, painter, lines[next], state.logo);
        // `next` indexes `lines`, not the file. It stays right for later calls because the same
        // key selects the same lines again.
        cached = painter.underLogo.emplace(key, ScenePainter::Kept{c, next}).first;
    }
    // A copy, so the logo and what follows it never mark the kept canvas; otherwise each frame
    // would show the ones before it.
    RgbCanvas c = cached->second.canvas;
    for (size_t next = cached->second.next; next < lines.size(); ++next) PaintCommand(c, painter, lines[next], state.logo);
    return c;
}

}  // namespace mkgame
