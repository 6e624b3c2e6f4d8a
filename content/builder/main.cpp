// mkgame: turns the readable sources under content/ into the game directory.
//   mkgame [--content DIR] GAME_DIR
// The same sources always give the same bytes.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "content/builder/makers.h"

namespace {

struct Maker {
    const char* what;
    void (*make)(const mkgame::BuildPaths&);
};

constexpr Maker kMakers[] = {
    {"palette", mkgame::MakePalette},   {"fonts", mkgame::MakeFonts},     {"pictures", mkgame::MakePictures},
    {"messages", mkgame::MakeMessages}, {"options", mkgame::MakeOptions}, {"folders", mkgame::MakeFolders},
    {"new game", mkgame::MakeNewGame},   {"sounds", mkgame::MakeSounds},   {"songs", mkgame::MakeSongs},
    {"items", mkgame::MakeItems},       {"spells", mkgame::MakeSpells},
    {"portraits", mkgame::MakePortraits},
    {"map art", mkgame::MakeMapArt},   {"maps", mkgame::MakeMaps},
    {"monsters", mkgame::MakeMonsters}, {"battle pictures", mkgame::MakeBattlePictures},
    {"title pictures", mkgame::MakeTitlePictures}, {"title animations", mkgame::MakeTitleAnimations},
    {"intro text", mkgame::MakeIntroText},        {"scenes", mkgame::MakeScenes},
};

int Usage() {
    std::fprintf(stderr, "usage: mkgame [--content DIR] GAME_DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    mkgame::BuildPaths paths;
    paths.content = MKGAME_CONTENT_DIR;
    int i = 1;
    if (i < argc && std::strcmp(argv[i], "--content") == 0) {
        if (i + 1 >= argc) return Usage();
        paths.content = argv[i + 1];
        i += 2;
    }
    if (i + 1 != argc) return Usage();
    paths.game = argv[i];
    for (const Maker& maker : kMakers) {
        try {
            maker.make(paths);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "mkgame: %s (making the %s)\n", error.what(), maker.what);
            return 1;
        }
    }
    return 0;
}
