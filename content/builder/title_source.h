// A source of content/title: one picture or animation of the launcher,
// painted by drawing commands in order (see content/title/README.txt).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "content/builder/colour_table.h"
#include "content/builder/game_palette.h"
#include "content/builder/painting.h"
#include "content/builder/source_file.h"

namespace mkgame {

// Pixel art for silhouettes and sprites: rows of characters, "." clear.
struct Art {
    std::vector<std::string> rows;
    std::map<char, Rgb> key;
};

struct TitleCommand {
    size_t at;          // line index
    std::string layer;  // "" before the first "layer" line
};

struct TitleSource {
    SourceFile file;
    std::string output;                // the game file it makes, "gif\titulo.gif"
    size_t outputAt = 0;
    std::vector<int> kept;             // entries that keep the game palette's colours
    std::map<int, Rgb> ownColours;     // entries fixed to colours of its own
    double dither = 12;
    std::map<std::string, size_t> settings;  // an animation's speed and such, by name
    std::vector<size_t> steps;               // an animation's steps in order, line indexes
    std::map<std::string, Art> art;
    std::vector<TitleCommand> commands;
};

// `settingNames` are the words besides the drawing commands that this
// source may hold, each at most once; `stepNames` those that it may hold
// as often as it likes, in order.
TitleSource ReadTitleSource(const BuildPaths& paths, const std::string& relative,
                            const std::vector<std::string>& settingNames, const std::vector<std::string>& stepNames);

// The words after a setting's name; missing is an error naming the file.
std::vector<std::string> SettingWords(const TitleSource& source, const std::string& name);
int SettingNumber(const TitleSource& source, const std::string& name, size_t index, int low, int high);

// The kept entries from the game palette and the source's own colours, fixed.
ColourTable FixedColours(const TitleSource& source, const std::array<DacColour, 256>& game);

// Helpers for reading the words of one line; each failure names the file and line.
void ExpectWords(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t low, size_t high,
                 const char* form);
double WordNumber(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i, double low = -1000,
                  double high = 1000);
Rgb WordColour(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i);
Point WordPoint(const SourceFile& file, size_t at, const std::vector<std::string>& w, size_t i);

}  // namespace mkgame
