// Big drawn capitals for the title logo and the studio's name: strokes of
// content/title/letters.txt, cut in metal with a bevel, a dark outline, a
// drop shadow and a glow around them.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/builder/painting.h"
#include "content/builder/source_file.h"

namespace mkgame {

// A stroke from a to b whose width goes from wa to wb, in letter units.
struct Stroke {
    Point a, b;
    double wa, wb;
};
struct Letter {
    double advance = 0;
    std::vector<Stroke> strokes;
};
using Letters = std::map<char, Letter>;

Letters ReadLetters(const BuildPaths& paths);

struct LogoLook {
    Rgb face[4];  // the metal at the top, just above the middle, just below it, at the bottom
    Rgb edge;     // the lit side of the bevel
    Rgb outline, glow;
};

// The letters' shapes placed on the screen, worked out once for every
// frame that shows them.
struct LogoLetter {
    Coverage cover{0, 0};
    std::vector<float> inside, outside;  // pixels to the letter's edge
    int left = 0, top = 0, right = 0, bottom = 0;
};
struct PlacedLogo {
    std::vector<LogoLetter> letters;
    double top = 0, height = 0;
};

// `text` centred on centreX with its cap line at `top`, 16 units = 16 x scale pixels.
// Returns false for a character that has no letter.
bool PlaceLogo(const Letters& letters, const std::string& text, double centreX, double top, double scale,
               PlacedLogo& placed);

// What an animation changes: how far each letter has appeared (0..1; none
// given: all shown), and where a band of light crosses the letters.
struct LogoState {
    std::vector<double> letterAlpha;
    double shine = -1000;  // the band's x at the cap line
};

void PaintLogo(RgbCanvas& canvas, const PlacedLogo& placed, const LogoLook& look, const LogoState& state);

}  // namespace mkgame
