// options.dat from content/options.txt: the five settings a fresh copy of
// the game starts with, each "name value", in the order the file keeps them.
#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "menu/formats/field_reader.h"

namespace mkgame {
namespace {

struct Setting {
    const char* name;
    int low, high;
};

// language: 0 English, other Portuguese; effects and music: 0 off;
// speed 0..3; the fifth line is kept for the set-up program.
constexpr Setting kSettings[] = {{"language", 0, 1}, {"effects", 0, 1}, {"music", 0, 1}, {"speed", 0, 3}, {"spare", -32768, 32767}};

}  // namespace

void MakeOptions(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "options.txt");
    std::string text;
    size_t next = 0;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
        if (words.empty()) continue;
        if (next == std::size(kSettings)) Fail(file, at, "options.dat holds five settings only");
        const Setting& setting = kSettings[next++];
        if (words.size() != 2 || words[0] != setting.name)
            Fail(file, at, std::string("expected \"") + setting.name + " VALUE\"");
        text += menu::NumberLine(ParseNumber(file, at, words[1], setting.low, setting.high));
    }
    if (next != std::size(kSettings)) Fail(file, std::string("the setting \"") + kSettings[next].name + "\" is missing");
    WriteGameFile(paths, "options.dat", text);
}

void MakeFolders(const BuildPaths& paths) {
    MakeGameFolder(paths, "current");
    MakeGameFolder(paths, "savegame");
}

}  // namespace mkgame
