// mkgame: turns the readable sources under content/ into the game directory.
//   mkgame [--content DIR] GAME_DIR
//   mkgame [--content DIR] --draw-maps PICTURE_DIR [GAME_DIR]
//   mkgame [--content DIR] --icon ICON_DIR
// The same sources always give the same bytes. With --draw-maps the game is
// built (into a scratch folder when no GAME_DIR is given) and every map it
// holds is drawn into PICTURE_DIR (content/maps/README.md). With --icon the
// desktop icon is written into ICON_DIR in an icon theme's layout.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "content/builder/draw_maps.h"
#include "content/builder/icon.h"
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
    std::fprintf(stderr, "usage: mkgame [--content DIR] GAME_DIR\n"
                         "       mkgame [--content DIR] --draw-maps PICTURE_DIR [GAME_DIR]\n"
                         "       mkgame [--content DIR] --icon ICON_DIR\n");
    return 2;
}

int Build(const mkgame::BuildPaths& paths) {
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

int Draw(const mkgame::BuildPaths& paths, const std::filesystem::path& pictures) {
    try {
        mkgame::DrawMaps(paths, pictures);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mkgame: %s (drawing the maps)\n", error.what());
        return 1;
    }
    return 0;
}

// The game is built into a folder of its own that is removed afterwards.
int DrawMapsOfScratchGame(mkgame::BuildPaths paths, const std::filesystem::path& pictures) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mkgame-maps-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "mkgame: cannot make a scratch folder in %s\n", pattern.c_str());
        return 1;
    }
    paths.game = pattern;
    int status = Build(paths);
    if (status == 0) status = Draw(paths, pictures);
    std::error_code ignored;
    std::filesystem::remove_all(paths.game, ignored);
    return status;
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
    if (i < argc && std::strcmp(argv[i], "--draw-maps") == 0) {
        if (i + 2 == argc) return DrawMapsOfScratchGame(paths, argv[i + 1]);
        if (i + 3 != argc) return Usage();
        paths.game = argv[i + 2];
        int status = Build(paths);
        return status != 0 ? status : Draw(paths, argv[i + 1]);
    }
    if (i < argc && std::strcmp(argv[i], "--icon") == 0) {
        if (i + 2 != argc) return Usage();
        try {
            mkgame::MakeIcon(paths, argv[i + 1]);
        } catch (const std::exception& error) {
            std::fprintf(stderr, "mkgame: %s (making the icon)\n", error.what());
            return 1;
        }
        return 0;
    }
    // An option it does not know ("--help") is no folder to build into.
    if (i + 1 != argc || argv[i][0] == '-') return Usage();
    paths.game = argv[i];
    return Build(paths);
}
