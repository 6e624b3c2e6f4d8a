// paleta.pal from content/palette/paleta.txt. Each line sets one colour
// ("17  40 26 18") or a ramp over a block ("32..47 ramp 2 8 3 > 48 58 30"),
// the stops spread evenly over the block; every index is set exactly once.
// Words after the colours say what the colours are for.
#include <array>

#include "content/builder/game_files.h"
#include "content/builder/game_palette.h"
#include "content/builder/makers.h"

namespace mkgame {
namespace {

using Colour = DacColour;

// Rounds num / den to the nearest whole number, halves away from zero.
int RoundedDivision(int num, int den) { return num >= 0 ? (2 * num + den) / (2 * den) : -((-2 * num + den) / (2 * den)); }

// Reads three words starting at `from`. The count is checked first because the lines below index
// words directly.
Colour ReadColour(const SourceFile& file, size_t at, const std::vector<std::string>& words, size_t from) {
    if (from + 3 > words.size()) Fail(file, at, "a colour is three numbers 0..63: red green blue");
    return {ParseNumber(file, at, words[from], 0, 63), ParseNumber(file, at, words[from + 1], 0, 63),
            ParseNumber(file, at, words[from + 2], 0, 63)};
}

// Starts at word 2, after the block and "ramp", and goes on as long as a ">" follows a colour. A
// ">" with fewer than three words behind it is refused by ReadColour.
std::vector<Colour> ReadStops(const SourceFile& file, size_t at, const std::vector<std::string>& words) {
    std::vector<Colour> stops;
    size_t i = 2;
    while (true) {
        stops.push_back(ReadColour(file, at, words, i));
        i += 3;
        // Whatever follows the last stop describes the block.
        if (i == words.size() || words[i] != ">") break;
        ++i;
    }
    if (stops.size() < 2) Fail(file, at, "a ramp needs at least two stops");
    return stops;
}

// Works in whole numbers. For the block 32..47 from 2 8 3 to 48 58 30, step 5 of 16 has num 5 and
// den 15, so red is 2 + 230 / 15, rounded to 17, green 25 and blue 12.
Colour RampColour(const std::vector<Colour>& stops, int step, int steps) {
    // A block of one index takes the first stop; den would be 0 below.
    if (steps == 1) return stops.front();
    int segments = int(stops.size()) - 1;
    int num = step * segments, den = steps - 1;
    int segment = num / den, rest = num % den;
    // The last step lands exactly on the last stop, which has no stop after it to blend with.
    if (segment == segments) return stops.back();
    const Colour& a = stops[size_t(segment)];
    const Colour& b = stops[size_t(segment) + 1];
    return {a.red + RoundedDivision((b.red - a.red) * rest, den), a.green + RoundedDivision((b.green - a.green) * rest, den),
            a.blue + RoundedDivision((b.blue - a.blue) * rest, den)};
}

}  // namespace

std::array<DacColour, 256> ReadGamePalette(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "palette/paleta.txt");
    std::array<Colour, 256> colours{};
    // The line, counted from 1, that set each index; 0 means not set yet. It serves both the
    // message about duplicates and the search for gaps at the end.
    std::array<size_t, 256> setAt;
    setAt.fill(0);
    for (size_t at = 0; at < file.lines.size(); ++at) {
        std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
        if (words.empty()) continue;
        int first, last;
        size_t dots = words[0].find("..");
        if (dots == std::string::npos) {
            first = last = ParseNumber(file, at, words[0], 0, 255);
        } else {
            first = ParseNumber(file, at, words[0].substr(0, dots), 0, 255);
            // With `first` as the lower bound, a block written backwards, such as 47..32, is
            // refused.
            last = ParseNumber(file, at, words[0].substr(dots + 2), first, 255);
        }
        std::vector<Colour> stops;
        if (words.size() > 1 && words[1] == "ramp") {
            stops = ReadStops(file, at, words);
        } else {
            if (words.size() < 4) Fail(file, at, "expected \"INDEX red green blue\" or \"FIRST..LAST ramp ...\"");
            // A block without "ramp" has this single stop, and the loop below gives the same
            // colour to its whole range.
            stops = {ReadColour(file, at, words, 1)};
        }
        for (int index = first; index <= last; ++index) {
            if (setAt[size_t(index)] != 0)
                Fail(file, at, "index " + std::to_string(index) + " is already set on line " + std::to_string(setAt[size_t(index)]));
            setAt[size_t(index)] = at + 1;
            colours[size_t(index)] = stops.size() == 1 ? stops[0] : RampColour(stops, index - first, last - first + 1);
        }
    }
    // Gaps can only be known once the whole source is read, since lines may set indexes in any
    // order.
    for (int index = 0; index < 256; ++index)
        if (setAt[size_t(index)] == 0) Fail(file, "palette index " + std::to_string(index) + " is not set");
    return colours;
}

// The palette is read and checked in full before the file is written, so a source with a gap or a
// duplicate does not reach WriteGameFile.
void MakePalette(const BuildPaths& paths) {
    std::array<Colour, 256> colours = ReadGamePalette(paths);
    // The game keeps the palette as all 256 reds, then the greens, then the blues.
    Bytes data;
    for (const Colour& c : colours) PutWord(data, c.red);
    for (const Colour& c : colours) PutWord(data, c.green);
    for (const Colour& c : colours) PutWord(data, c.blue);
    WriteGameFile(paths, "paleta.pal", MemoryImage(data));
}

}  // namespace mkgame
