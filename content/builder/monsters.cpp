// The monsters: data\edata.dat from content/monsters/species.txt, and the
// five battle frames gif\e<n>.en1..en5 of every species, worked out from
// the half-size bodies of content/monsters/bodies.txt.
//
// A body is doubled with edge smoothing (each pixel becomes four, and a
// corner takes its neighbours' value where two of them agree), then each
// frame samples it through its own pose: standing, rearing up, the lunge,
// the idle breath, the fallen heap. The pose's pixels are shaded by their
// depth inside the body as seen from a light at the top left, and outlined.
#include <cmath>
#include <functional>
#include <map>

#include "content/builder/battle_art.h"
#include "menu/formats/field_reader.h"
#include "content/builder/makers.h"

namespace mkgame {
namespace {

// A half row of 16 characters is mirrored to 32 and doubled to 64, the frame width; 37 rows double
// to 74, one less than the frame height, so a standing body leaves row 0 free for its outline.
// Changing one of these sizes means changing the others.
constexpr int kHalfWidth = 16, kBodyRows = 37;
constexpr int kFrameWidth = 64, kFrameHeight = 75;
constexpr int kOutline = 8, kPupil = 8;
const Ramp kBone{226, 238}, kMouth{112, 117};

using CharGrid = std::vector<std::string>;  // rows of body characters

// The stats go to edata.dat in source order. The ramps main and second colour the body characters
// B and S, and eye colours E.
struct Species {
    int stats[9];
    std::string body;
    Ramp main, second;
    int eye;
};

// The 37 rows after a "body" line are taken raw, so a blank or comment line among them is refused.
// A name given twice keeps the later body.
std::map<std::string, CharGrid> ReadBodies(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "monsters/bodies.txt");
    std::map<std::string, CharGrid> bodies;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
        if (words.size() != 2 || words[0] != "body") Fail(file, at, "expected \"body NAME\"");
        CharGrid grid;
        for (int row = 1; row <= kBodyRows; ++row) {
            if (at + row >= file.lines.size()) Fail(file, at, "the body ends before its 37 rows");
            const std::string& half = file.lines[at + row];
            if (int(half.size()) != kHalfWidth) Fail(file, at + row, "a body row is 16 characters, the left half");
            if (half.find_first_not_of(".BSEPTM") != std::string::npos)
                Fail(file, at + row, "a body row holds only . B S E P T M");
            // Mirroring makes every body symmetrical: a half ending in "BS" continues with "SB".
            grid.push_back(half + std::string(half.rbegin(), half.rend()));
        }
        bodies[words[1]] = grid;
        at += kBodyRows;
    }
    return bodies;
}

std::vector<Species> ReadSpecies(const BuildPaths& paths, const std::map<std::string, CharGrid>& bodies) {
    SourceFile file = ReadSource(paths, "monsters/species.txt");
    std::vector<Species> list;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        if (w.size() != 14) Fail(file, at, "a species line is: n, nine numbers, body, two ramps and an eye colour");
        // The number must match the position in the list, because that position picks both the
        // place in edata.dat and the n of the gif names.
        if (ParseNumber(file, at, w[0], 1, 999) != int(list.size()) + 1)
            Fail(file, at, "species are numbered 1, 2, 3 ... in order");
        Species s;
        for (int k = 0; k < 9; ++k) s.stats[k] = ParseNumber(file, at, w[1 + k], -32768, 32767);
        s.body = w[10];
        if (!bodies.count(s.body)) Fail(file, at, "no body \"" + s.body + "\" in bodies.txt");
        // ParseRamp sees only the word, so its error is raised again with the file and line.
        try {
            s.main = ParseRamp(w[11]);
            s.second = ParseRamp(w[12]);
        } catch (const SourceError& error) {
            Fail(file, at, error.what());
        }
        // Colour 0 is excluded because Shaded takes a 0 pixel as empty and would draw outline over
        // the eye.
        s.eye = ParseNumber(file, at, w[13], 1, 255);
        list.push_back(s);
    }
    return list;
}

CharGrid Doubled(const CharGrid& src) {
    const int h = int(src.size()), w = int(src[0].size());
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? '.' : src[y][x]; };
    CharGrid out(size_t(2 * h), std::string(size_t(2 * w), '.'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // a is the neighbour above, b right, c left and d below; beyond the grid counts as
            // '.'. For an empty p with B above and left and '.' right and below, only the top left
            // quarter becomes B, which fills the step of a slanted edge. The two inequalities in
            // each test leave straight edges and flat areas alone.
            char p = at(x, y), a = at(x, y - 1), b = at(x + 1, y), c = at(x - 1, y), d = at(x, y + 1);
            out[2 * y][2 * x] = (c == a && c != d && a != b) ? a : p;
            out[2 * y][2 * x + 1] = (a == b && a != c && b != d) ? b : p;
            out[2 * y + 1][2 * x] = (d == c && d != b && c != a) ? c : p;
            out[2 * y + 1][2 * x + 1] = (b == d && b != a && d != c) ? d : p;
        }
    return out;
}

// A pose maps a pixel of the frame to the pixel of the doubled body it
// shows (fractions are dropped); the body's feet stand on the last row.
using Pose = std::function<void(double x, double y, double& sx, double& sy)>;

// It goes through the frame's pixels and asks the pose where each comes from, so stretching leaves
// no holes. Pixels are sampled at their centres, and whatever falls outside the body stays '.'.
CharGrid Posed(const CharGrid& body, const Pose& pose) {
    const int top = kFrameHeight - int(body.size());
    CharGrid out(kFrameHeight, std::string(kFrameWidth, '.'));
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            double sx = 0, sy = 0;
            pose(x + 0.5, y + 0.5, sx, sy);
            int bx = int(std::floor(sx)), by = int(std::floor(sy)) - top;
            if (bx >= 0 && bx < kFrameWidth && by >= 0 && by < int(body.size())) out[y][x] = body[by][bx];
        }
    return out;
}

bool Solid(const CharGrid& g, int x, int y) {
    return x >= 0 && y >= 0 && y < int(g.size()) && x < int(g[0].size()) && g[y][x] != '.';
}

// Steps from (x, y) in direction (dx, dy) to the body's edge, at most 10.
int Depth(const CharGrid& g, int x, int y, int dx, int dy) {
    int n = 0;
    while (n < 10 && Solid(g, x + dx * (n + 1), y + dy * (n + 1))) ++n;
    return n;
}

Canvas Shaded(const CharGrid& g, const Species& s, double brightness, bool fallen) {
    Canvas c(kFrameWidth, kFrameHeight);
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x) {
            char m = g[y][x];
            if (m == '.') continue;
            double lit = Depth(g, x, y, 1, 1), shade = Depth(g, x, y, -1, -1);
            // Depth towards the lower right counts as light, towards the upper left as shade. With
            // depths 10 and 0 a pixel gets about 0.87, with 5 and 5 it gets 0.55, with 0 and 10
            // about 0.23; the edge steps below then widen that contrast.
            double t = 0.2 + 0.7 * (lit + 0.5) / (lit + shade + 1.0);
            if (!Solid(g, x + 1, y) || !Solid(g, x, y + 1)) t -= 0.15;
            if (!Solid(g, x - 1, y) || !Solid(g, x, y - 1)) t += 0.1;
            // The lunge's 1.12 turns 0.55 into about 0.72, and the fallen heap's 0.5 turns it into
            // 0.275. Bright edges can pass 1 here.
            t = t * brightness + (brightness > 1 ? 0.1 : 0);
            if (fallen && (m == 'E' || m == 'P')) m = 'P';
            switch (m) {
                case 'B': c.Set(x, y, s.main.At(t)); break;
                case 'S': c.Set(x, y, s.second.At(t)); break;
                case 'T': c.Set(x, y, kBone.At(t + 0.2)); break;
                case 'M': c.Set(x, y, kMouth.At(t * 0.6)); break;
                case 'E': c.Set(x, y, s.eye); break;
                // Only P is left for this case, since ReadBodies refuses other characters; a
                // fallen body's E arrives here too.
                default: c.Set(x, y, kPupil); break;
            }
        }
    // Neighbours are read from c and the outline is written to the copy; in a single canvas, fresh
    // outline pixels would count as body and the outline would spread.
    Canvas outlined = c;
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            if (c.At(x, y) == 0 && (c.At(x - 1, y) || c.At(x + 1, y) || c.At(x, y - 1) || c.At(x, y + 1)))
                outlined.Set(x, y, kOutline);
    return outlined;
}

// Three claw streaks across the front of the lunge.
void ClawStreaks(Canvas& c) {
    for (int k = 0; k < 3; ++k) {
        // The streaks start at (12, 34), (21, 32) and (30, 30), each two lines side by side.
        int x = 12 + 9 * k, y = 34 - 2 * k;
        c.Line(x, y, x + 18, y + 22, 51);
        c.Line(x + 1, y, x + 19, y + 22, 7);
    }
}

// The poses scale about the bottom edge and the middle column, so the feet stay on the ground. As
// a pose leads from frame to body, dividing by more than 1 enlarges.
constexpr double kFeet = kFrameHeight, kMiddle = kFrameWidth / 2.0;

const Pose kStanding = [](double x, double y, double& sx, double& sy) { sx = x, sy = y; };
// The breath between the two standing frames: the body sinks a little.
const Pose kBreath = [](double x, double y, double& sx, double& sy) {
    sx = kMiddle + (x - kMiddle) / 1.02;
    sy = kFeet - (kFeet - y) / 0.96;
};
const Pose kRearing = [](double x, double y, double& sx, double& sy) {
    // Five percent taller than the frame allows: the top three rows of the doubled body are cut
    // off.
    sy = kFeet - (kFeet - y) / 1.05;
    // Sampling further right with height makes the upper body lean left, by about 4 pixels at the
    // top; kLunge subtracts instead and leans right.
    sx = x + 4 * (kFeet - y) / kFeet;
};
const Pose kLunge = [](double x, double y, double& sx, double& sy) {
    sy = kFeet - (kFeet - y) / 1.08;
    sx = kMiddle + (x - kMiddle) / 1.08 - 5 * (kFeet - y) / kFeet;
};
const Pose kFallen = [](double x, double y, double& sx, double& sy) {
    // The 74 rows shrink to about 31, resting on the bottom edge.
    sy = kFeet - (kFeet - y) / 0.42;
    sx = kMiddle + (x - kMiddle) / 1.12;
};

}  // namespace

// Both sources are read and checked before the first file is written.
void MakeMonsters(const BuildPaths& paths) {
    std::map<std::string, CharGrid> bodies = ReadBodies(paths);
    std::vector<Species> species = ReadSpecies(paths, bodies);
    std::string edata;
    for (const Species& s : species)
        for (int value : s.stats) edata += menu::NumberLine(value);
    WriteGameFile(paths, "data\\edata.dat", edata);

    for (size_t n = 1; n <= species.size(); ++n) {
        const Species& s = species[n - 1];
        CharGrid body = Doubled(bodies.at(s.body));
        // Entry 0 is a filler, so that frames[f] is the picture written as .en<f>.
        Canvas frames[6] = {Canvas(1, 1),
                            Shaded(Posed(body, kStanding), s, 1.0, false),
                            Shaded(Posed(body, kRearing), s, 1.0, false),
                            Shaded(Posed(body, kLunge), s, 1.12, false),
                            Shaded(Posed(body, kBreath), s, 1.0, false),
                            Shaded(Posed(body, kFallen), s, 0.5, true)};
        ClawStreaks(frames[3]);
        for (int f = 1; f <= 5; ++f)
            WriteGameFile(paths, "gif\\e" + std::to_string(n) + ".en" + std::to_string(f), frames[f].Picture());
    }
}

}  // namespace mkgame
