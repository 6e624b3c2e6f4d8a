/*
 * Sorts the lines of a title source by their first word into a TitleSource, and turns single words
 * into numbers, colours and points. Drawing commands, steps and settings are kept only as line
 * indexes, so their arguments are split and checked when somebody uses them, not while the source
 * is read. Keep, colour, dither and art lines are read in full at once. ReadTitleSource comes
 * first, since SettingWords, SettingNumber and FixedColours work on what it filled in.
 */
#include "content/builder/title_source.h"

#include <algorithm>

namespace mkgame {
namespace {

// A word has to stand here to become a command. ReadTitleSource looks here before it tries the
// step and setting names, so a name in both counts as drawing.
const char* const kDrawing[] = {"sky",    "glow",   "moon",  "disc",    "crescent", "ring",  "stars",
                                "clouds", "mountains", "hills", "fog",  "pines",    "house", "castle",
                                "shape",  "silhouette", "sprite", "logo", "lights", "vignette", "water",
                                "cave",   "mound",  "rays",  "wall"};

bool IsDrawing(const std::string& word) {
    return std::find(std::begin(kDrawing), std::end(kDrawing), word) != std::end(kDrawing);
}

// Each word is one entry or an inclusive range: "keep 0 3..6" appends 0, 3, 4, 5 and 6. The first
// number is the lower bound for the second, so "6..3" is refused.
void ReadKeep(const TitleSource& s, size_t at, const std::vector<std::string>& w, std::vector<int>& kept) {
    for (size_t i = 1; i < w.size(); ++i) {
        size_t dots = w[i].find("..");
        int first = ParseNumber(s.file, at, dots == std::string::npos ? w[i] : w[i].substr(0, dots), 0, 255);
        int last = dots == std::string::npos ? first : ParseNumber(s.file, at, w[i].substr(dots + 2), first, 255);
        for (int k = first; k <= last; ++k) kept.push_back(k);
    }
}

// "art NAME", its "key C rrggbb" lines, then its rows up to a blank line.
size_t ReadArt(TitleSource& s, size_t at, const std::vector<std::string>& w) {
    if (w.size() != 2) Fail(s.file, at, "expected \"art NAME\"");
    if (s.art.count(w[1])) Fail(s.file, at, "the art " + w[1] + " is drawn twice");
    Art& art = s.art[w[1]];
    size_t row = at + 1;
    // The key lines must stand directly under the "art" line; the first line that does not begin
    // with "key " starts the rows.
    for (; row < s.file.lines.size() && s.file.lines[row].compare(0, 4, "key ") == 0; ++row) {
        const std::string& line = s.file.lines[row];
        std::vector<std::string> words = SplitWords(line.substr(std::min<size_t>(line.size(), 5)));
        // The key character is at index 4 with a blank at 5, so the colour can begin at 6 at the
        // earliest. The length is tested first, which keeps line[4] and line[5] inside the line.
        if (line.size() < 7 || line[4] == ' ' || line[5] != ' ' || words.size() != 1)
            Fail(s.file, row, "a key line is \"key C rrggbb\"");
        art.key[line[4]] = WordColour(s.file, row, words, 0);
    }
    // Rows are taken as they stand, without StripComment or SplitWords, because every character is
    // a pixel. The first row sets the width for the others.
    for (; row < s.file.lines.size() && !s.file.lines[row].empty(); ++row) {
        const std::string& line = s.file.lines[row];
        if (!art.rows.empty() && line.size() != art.rows[0].size())
            Fail(s.file, row, "every row of the art is " + std::to_string(art.rows[0].size()) + " wide");
        for (char c : line)
            if (c != '.' && !art.key.count(c)) Fail(s.file, row, std::string("'") + c + "' is not in the art's key");
        art.rows.push_back(line);
    }
    if (art.rows.empty()) Fail(s.file, at, "the art has no rows");
    // This is the index of the blank line, or the line count at the end of the file; the caller's
    // ++at then steps past it.
    return row;
}

}  // namespace

// The counts include the command word itself: a command with two arguments has w.size() == 3.
void ExpectWords(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t low, size_t high,
                 const char* form) {
    if (w.size() < low || w.size() > high) Fail(file, at, std::string("expected \"") + form + "\"");
}

// Index 0 is the command word, used in the message, so the arguments start at 1. Both bounds are
// allowed values.
double WordNumber(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i, double low, double high) {
    if (i >= w.size()) Fail(file, at, "\"" + w[0] + "\" needs more numbers");
    size_t used = 0;
    double v = 0;
    try {
        v = std::stod(w[i], &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // std::stod stops quietly at the first character it cannot use: "12px" gives 12 with used ==
    // 2, and only the comparison with the length 4 refuses it. Words it throws on arrive here with
    // used == 0.
    if (used == 0 || used != w[i].size()) Fail(file, at, "\"" + w[i] + "\" is not a number");
    if (v < low || v > high)
        Fail(file, at, w[i] + " is outside " + std::to_string(int(low)) + ".." + std::to_string(int(high)));
    return v;
}

Rgb WordColour(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i) {
    if (i >= w.size()) Fail(file, at, "\"" + w[0] + "\" needs more colours");
    try {
        return ParseRgb(w[i]);
    } catch (const SourceError& e) {
        // ParseRgb knows only the word, so its message is passed on through Fail, which adds the
        // file and line.
        Fail(file, at, e.what());
    }
}

Point WordPoint(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i) {
    if (i >= w.size()) Fail(file, at, "\"" + w[0] + "\" needs more points");
    size_t comma = w[i].find(',');
    if (comma == std::string::npos) Fail(file, at, "\"" + w[i] + "\" is not a point x,y");
    // The command word goes in front so that WordNumber finds it at index 0 for its messages.
    // "120,-5.5" becomes 120 and -5.5; in "1,2,3" the second part is "2,3", which is refused as a
    // number.
    std::vector<std::string> parts = {w[0], w[i].substr(0, comma), w[i].substr(comma + 1)};
    return {WordNumber(file, at, parts, 1, -1000, 1000), WordNumber(file, at, parts, 2, -1000, 1000)};
}

TitleSource ReadTitleSource(const BuildPaths& paths, const std::string& relative,
                            const std::vector<std::string>& settingNames, const std::vector<std::string>& stepNames) {
    TitleSource s;
    s.file = ReadSource(paths, relative);
    std::string layer;
    for (size_t at = 0; at < s.file.lines.size(); ++at) {
        std::vector<std::string> w = SplitWords(StripComment(s.file.lines[at]));
        if (w.empty()) continue;
        if (w[0] == "picture" || w[0] == "animation") {
            // Both words fill the same output, so a source has one "picture" or one "animation"
            // line, not one of each.
            if (w.size() != 2 || !s.output.empty()) Fail(s.file, at, "one \"" + w[0] + " NAME\" line names the file made");
            s.output = w[1];
            s.outputAt = at;
        } else if (w[0] == "keep") {
            ReadKeep(s, at, w, s.kept);
        } else if (w[0] == "colour") {
            if (w.size() != 3) Fail(s.file, at, "expected \"colour INDEX rrggbb\"");
            s.ownColours[ParseNumber(s.file, at, w[1], 0, 255)] = WordColour(s.file, at, w, 2);
        } else if (w[0] == "dither") {
            if (w.size() != 2) Fail(s.file, at, "expected \"dither N\"");
            s.dither = ParseNumber(s.file, at, w[1], 0, 64);
        } else if (w[0] == "art") {
            // ReadArt consumes several lines, and moving `at` keeps its keys and rows from being
            // read as commands.
            at = ReadArt(s, at, w);
        } else if (w[0] == "layer") {
            if (w.size() != 2) Fail(s.file, at, "expected \"layer NAME\"");
            layer = w[1];
        } else if (IsDrawing(w[0])) {
            // The layer in force is stored with each command, so a "layer" line affects only the
            // commands below it, up to the next one.
            s.commands.push_back({at, layer});
        } else if (std::find(stepNames.begin(), stepNames.end(), w[0]) != stepNames.end()) {
            s.steps.push_back(at);
        } else if (std::find(settingNames.begin(), settingNames.end(), w[0]) != settingNames.end()) {
            // emplace leaves an existing entry alone and returns false, which is how a repeated
            // setting is noticed.
            if (!s.settings.emplace(w[0], at).second) Fail(s.file, at, "\"" + w[0] + "\" is set twice");
        } else {
            Fail(s.file, at, "\"" + w[0] + "\" is not a drawing command or setting");
        }
    }
    if (s.output.empty()) Fail(s.file, "no \"picture\" or \"animation\" line names the file made");
    return s;
}

// The whole line is split again, so word 0 is the setting's name and its first value is word 1.
std::vector<std::string> SettingWords(const TitleSource& source, const std::string& name) {
    auto found = source.settings.find(name);
    if (found == source.settings.end()) Fail(source.file, "the setting \"" + name + "\" is missing");
    return SplitWords(StripComment(source.file.lines[found->second]));
}

// `index` counts from 1 for the first value, which is why the message can use it as the number of
// values needed. The at() below cannot miss, because SettingWords has already failed for an absent
// name.
int SettingNumber(const TitleSource& source, const std::string& name, size_t index, int low, int high) {
    std::vector<std::string> w = SettingWords(source, name);
    size_t at = source.settings.at(name);
    if (index >= w.size()) Fail(source.file, at, "\"" + name + "\" needs " + std::to_string(index) + " values");
    return ParseNumber(source.file, at, w[index], low, high);
}

ColourTable FixedColours(const TitleSource& source, const std::array<DacColour, 256>& game) {
    ColourTable table;
    for (int k : source.kept) {
        const DacColour& c = game[size_t(k)];
        // The game palette runs from 0 to 63 per channel and is stretched to 0 to 255: 63 becomes
        // 255 and 21 becomes 85. Dividing as double keeps the fraction, so 32 becomes about 129.5.
        FixColour(table, k, Rgb{double(c.red * 255) / 63, double(c.green * 255) / 63, double(c.blue * 255) / 63});
    }
    for (const auto& [k, colour] : source.ownColours) FixColour(table, k, colour);
    return table;
}

}  // namespace mkgame
