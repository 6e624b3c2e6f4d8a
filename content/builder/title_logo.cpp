/*
 * Turns stroke descriptions into letters, samples a word of them onto the 320 x 200 screen and
 * paints it as lit metal. ReadLetters fills the map that PlaceLogo looks characters up in.
 * PlaceLogo does the slow work: it tests sub-pixel points against the strokes and stores coverage
 * and edge distances for each letter. PaintLogo reads those stored values and takes fading and
 * shine from LogoState, so one placement serves many frames. Placing and painting both index their
 * pixels as y * 320 + x, so the two must agree on the screen size.
 */
#include "content/builder/title_logo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/builder/title_source.h"

namespace mkgame {
namespace {

// In pixels, not letter units: they are compared with the stored edge distances, so glow, outline
// and bevel keep their thickness at any scale.
constexpr double kGlowRadius = 9, kOutline = 1.6, kBevel = 3.2;

// Finds the nearest point on the stroke's centre line and returns the distance to it, with the
// stroke's width there in `width`. For a stroke from 0,0 to 10,0 widening from 1 to 3, the point
// 5,1 gives t = 0.5, width 2 and distance 1: just on the edge.
double Distance(const Point& p, const Stroke& s, double& width) {
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, length2 = dx * dx + dy * dy;
    // The clamp gives strokes round ends. A stroke of no length takes t = 0, which avoids dividing
    // by zero and draws a dot of width wa.
    double t = length2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / length2, 0.0, 1.0) : 0;
    width = s.wa + (s.wb - s.wa) * t;
    return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

}  // namespace

Letters ReadLetters(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "title/letters.txt");
    Letters letters;
    Letter* current = nullptr;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        if (w.empty()) continue;
        if (w[0] == "letter") {
            if (w.size() != 3 || w[1].size() != 1) Fail(file, at, "expected \"letter C ADVANCE\"");
            if (letters.count(w[1][0])) Fail(file, at, "the letter " + w[1] + " is drawn twice");
            // Strokes go to this letter until the next "letter" line. A letter without strokes
            // still takes up its advance.
            current = &letters[w[1][0]];
            current->advance = WordNumber(file, at, w, 2, 1, 30);
        } else if (!current) {
            Fail(file, at, "a stroke before the first \"letter\" line");
        } else if (w[0] == "line") {
            if (w.size() < 4) Fail(file, at, "a line is \"line W x,y x,y ...\"");
            double width = WordNumber(file, at, w, 1, 0.2, 8);
            // Each point is joined to the one before it, so three points make two strokes; their
            // round ends fill the corner.
            for (size_t i = 3; i < w.size(); ++i)
                current->strokes.push_back({WordPoint(file, at, w, i - 1), WordPoint(file, at, w, i), width, width});
        } else if (w[0] == "arc") {
            if (w.size() != 7) Fail(file, at, "an arc is \"arc THICK THIN cx,cy rx,ry FROM TO\"");
            double thick = WordNumber(file, at, w, 1, 0.2, 8), thin = WordNumber(file, at, w, 2, 0.2, 8);
            Point c = WordPoint(file, at, w, 3), r = WordPoint(file, at, w, 4);
            double from = WordNumber(file, at, w, 5, -360, 360), to = WordNumber(file, at, w, 6, -360, 360);
            if (to <= from) Fail(file, at, "an arc runs from the smaller angle to the larger");
            // Pieces of at most 6 degrees, and never fewer than 4: 0 to 90 gives 15, 0 to 10 gives
            // 4.
            int steps = std::max(4, int(std::ceil((to - from) / 6)));
            auto arcPoint = [&](int k, double& width) {
                double a = (from + (to - from) * k / steps) * std::numbers::pi / 180;
                // Full thickness falls at the left and right of the ellipse, the thin width at its
                // top and bottom.
                width = thin + (thick - thin) * std::abs(std::cos(a));
                return Point{c.x + r.x * std::cos(a), c.y + r.y * std::sin(a)};
            };
            for (int k = 0; k < steps; ++k) {
                Stroke s;
                s.a = arcPoint(k, s.wa);
                s.b = arcPoint(k + 1, s.wb);
                current->strokes.push_back(s);
            }
        } else {
            Fail(file, at, "expected \"letter\", \"line\" or \"arc\"");
        }
    }
    return letters;
}

bool PlaceLogo(const Letters& letters, const std::string& text, double centreX, double top, double scale,
               PlacedLogo& placed) {
    constexpr double kGap = 0.7;  // units between letters
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        auto found = letters.find(text[i]);
        // All characters are checked before `placed` is touched, so a false return leaves it as it
        // was.
        if (found == letters.end()) return false;
        // No gap follows the last letter, or the word would sit left of centre. Two letters of
        // advance 10 make 20.7 units.
        width += found->second.advance + (i + 1 < text.size() ? kGap : 0);
    }
    placed = PlacedLogo{};
    placed.top = top;
    placed.height = 16 * scale;
    double pen = centreX - width * scale / 2;
    for (char c : text) {
        const Letter& letter = letters.at(c);
        LogoLetter out;
        out.cover = Coverage(320, 200);
        // The box has a 2 pixel margin and is cut to the screen. For a letter wholly outside, left
        // exceeds right or top exceeds bottom, and the loops do nothing.
        out.left = std::max(0, int(pen) - 2);
        out.right = std::min(319, int(pen + letter.advance * scale) + 2);
        out.top = std::max(0, int(top) - 2);
        out.bottom = std::min(199, int(top + 16 * scale) + 2);
        for (int y = out.top; y <= out.bottom; ++y)
            for (int x = out.left; x <= out.right; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx) {
                        Point p{(x + (sx + 0.5) / 4 - pen) / scale, (y + (sy + 0.5) / 4 - top) / scale};
                        for (const Stroke& s : letter.strokes) {
                            double w;
                            if (Distance(p, s, w) <= w / 2) {
                                ++hits;
                                // One hit per sample, however many strokes overlap there, keeps
                                // coverage at 16/16 or less.
                                break;
                            }
                        }
                    }
                out.cover.Raise(x, y, hits / 16.0);
            }
        out.inside = DepthInside(out.cover, 8);
        Coverage around(320, 200);
        // Distance outside the letter is measured as depth inside its inverse.
        for (size_t i = 0; i < around.cover.size(); ++i) around.cover[i] = 1.0f - out.cover.cover[i];
        out.outside = DepthInside(around, int(kGlowRadius) + 1, true);
        placed.letters.push_back(std::move(out));
        pen += (letter.advance + kGap) * scale;
    }
    return true;
}

void PaintLogo(RgbCanvas& canvas, const PlacedLogo& placed, const LogoLook& look, const LogoState& state) {
    const double lightX = -0.6, lightY = -0.8;  // the light comes from the top left
    for (size_t i = 0; i < placed.letters.size(); ++i) {
        double alpha = i < state.letterAlpha.size() ? std::clamp(state.letterAlpha[i], 0.0, 1.0) : 1.0;
        if (alpha <= 0) continue;
        const LogoLetter& l = placed.letters[i];
        int reach = int(kGlowRadius) + 3;
        for (int y = std::max(0, l.top - reach); y <= std::min(199, l.bottom + reach); ++y)
            for (int x = std::max(0, l.left - reach); x <= std::min(319, l.right + reach); ++x) {
                size_t p = size_t(y) * 320 + x;
                double cover = l.cover.cover[p], out = l.outside[p];
                // Around the letter: the glow, the shadow, the outline.
                if (cover < 1) {
                    double g = 1 - out / kGlowRadius;
                    if (g > 0) canvas.Add(x, y, look.glow, 0.55 * g * g * alpha);
                    double shadow = l.cover.At(x - 2, y - 3);
                    canvas.Blend(x, y, Rgb{0, 0, 0}, 0.55 * shadow * alpha);
                    // Solid up to 1.1 pixels from the edge, half at 1.6, gone at 2.1.
                    canvas.Blend(x, y, look.outline, std::clamp(kOutline + 0.5 - out, 0.0, 1.0) * alpha);
                }
                if (cover <= 0) continue;
                // The face: metal banded across the middle, the bevel lit from the top left.
                double t = (y + 0.5 - placed.top) / placed.height;
                Rgb metal = t < 0.5 ? Mix(look.face[0], look.face[1], SmoothStep(0, 0.5, t))
                                    : Mix(look.face[2], look.face[3], SmoothStep(0.5, 1, t));
                double in = l.inside[p];
                if (in < kBevel) {
                    auto depth = [&](int dx, int dy) {
                        int xx = std::clamp(x + dx, 0, 319), yy = std::clamp(y + dy, 0, 199);
                        return double(l.inside[size_t(yy) * 320 + xx]);
                    };
                    // The differences point from the nearest edge into the letter: at a left edge
                    // that is rightwards, so `lit` is 0.6, and at a right edge it is -0.6. Where
                    // they cancel there is no slope and the metal stays plain.
                    double gx = depth(1, 0) - depth(-1, 0), gy = depth(0, 1) - depth(0, -1);
                    double length = std::hypot(gx, gy);
                    if (length > 0) {
                        double lit = (gx * -lightX + gy * -lightY) / length;  // toward the light: the slope faces it
                        double strength = 1 - in / kBevel;
                        metal = lit > 0 ? Mix(metal, look.edge, 0.8 * lit * strength)
                                        : Scaled(metal, 1 + 0.55 * lit * strength);
                    }
                }
                // The band leans: 10 rows below the cap line its centre is 4.5 pixels left of
                // `shine`. It fades to nothing 11 pixels to either side.
                double band = std::abs(x - state.shine + (y - placed.top) * 0.45) / 11;
                if (band < 1) metal = Mix(metal, Rgb{255, 255, 236}, 0.9 * (1 - band * band));
                canvas.Blend(x, y, metal, cover * alpha);
            }
    }
}

}  // namespace mkgame
