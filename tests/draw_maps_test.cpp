// The builder's pictures of the maps: one PNG per built map, drawn with the
// map's own tiles, with each event outlined in its colour and listed beside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "tests/support/builder_run.h"
#include "tests/support/png_reader.h"
#include "tudo/picture_file.h"

namespace fs = std::filesystem;

namespace {

using testing_support::BuilderRun;
using testing_support::GameDirectory;
using testing_support::RunBuilder;
using testing_support::TempDir;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
std::string ReadText(const fs::path& path) {
    std::vector<uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}


std::set<std::string> BuiltMaps() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(GameDirectory() / "map"))
        if (entry.path().extension() == ".map") names.insert(entry.path().stem().string());
    return names;
}

menu::MapData BuiltMapData(const std::string& name) {
    menu::FieldReader reader = menu::FieldsOfText(name, ReadText(GameDirectory() / "map" / (name + ".dat")));
    return menu::ReadMapData(reader);
}

// The palette entry of a PNG pixel as red, green, blue.
std::array<int, 3> ColourAt(const testing_support::IndexedImage& image, int x, int y) {
    size_t i = size_t(image.At(x, y)) * 3;
    return {image.palette[i], image.palette[i + 1], image.palette[i + 2]};
}

// The game's colour of a palette index, widened to 8 bits as the picture's.
std::array<int, 3> GameColour(int index) {
    std::vector<uint8_t> pal = tudo::MemoryImageBlock("paleta.pal", ReadBytes(GameDirectory() / "paleta.pal"));
    auto wide = [&](size_t at) { return (pal[at] & 63) << 2 | (pal[at] & 63) >> 4; };
    return {wide(2 * size_t(index)), wide(512 + 2 * size_t(index)), wide(1024 + 2 * size_t(index))};
}

}  // namespace

// Without a game directory of its own the builder draws into the picture
// folder only: one picture and one list per map the build makes, each a
// whole map of 24 x 16 cells.
TEST(DrawMaps, EveryBuiltMapIsDrawnWholeWithItsList) {
    TempDir pictures;
    const BuilderRun run = RunBuilder("--draw-maps " + pictures.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::set<std::string> drawn, listed;
    for (const auto& entry : fs::directory_iterator(pictures.path())) {
        if (entry.path().extension() == ".png") drawn.insert(entry.path().stem().string());
        else if (entry.path().extension() == ".txt") listed.insert(entry.path().stem().string());
        else ADD_FAILURE() << "unexpected " << entry.path();
    }
    EXPECT_EQ(drawn, BuiltMaps());
    EXPECT_EQ(listed, BuiltMaps());
    for (const std::string& name : drawn) {
        testing_support::IndexedImage image = testing_support::ReadIndexedPng((pictures.path() / (name + ".png")).string());
        EXPECT_EQ(image.width, 2400) << name;
        EXPECT_EQ(image.height, 1600) << name;
    }
}

// The exit out of the town: its cell outlined in red on the picture and
// listed with its target; a plain ground cell beside it shows the map's
// ground tile pixel for pixel in the game's colours.
TEST(DrawMaps, AnExitIsOutlinedInRedOverTheMapsOwnTiles) {
    TempDir pictures;
    const BuilderRun run =
        RunBuilder("--draw-maps " + (pictures.path() / "pics").string() + " " + (pictures.path() / "game").string());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(fs::exists(pictures.path() / "game" / "map" / "vila.map")) << "the game directory given is kept";
    menu::MapData vila = BuiltMapData("vila");
    const menu::MapExit& exit = vila.exits[1];
    ASSERT_NE(exit.x, 0);
    testing_support::IndexedImage image = testing_support::ReadIndexedPng((pictures.path() / "pics" / "vila.png").string());
    ASSERT_EQ(image.width, 2400);
    const int left = (exit.x - 1) * 24, top = (exit.y - 1) * 16;
    const std::array<int, 3> red = {255, 0, 0};
    for (auto [x, y] : {std::pair{left, top}, {left + 23, top + 15}, {left + 1, top + 8}, {left + 12, top + 14}})
        EXPECT_EQ(ColourAt(image, x, y), red) << "pixel (" << x << ", " << y << ")";
    EXPECT_NE(ColourAt(image, left + 12, top + 8), red) << "the outline leaves the cell's middle";
    EXPECT_NE(ColourAt(image, left - 1, top + 8), red) << "the outline stays inside the cell";

    // The first plain ground cell (' ') with no event: the ground tile T0.
    std::vector<uint8_t> grid = tudo::MemoryImageBlock("vila.map", ReadBytes(GameDirectory() / "map" / "vila.map"));
    std::vector<uint8_t> tile = tudo::MemoryImageBlock(
        "ground", ReadBytes(GameDirectory() / "gif" / (vila.tiles[0] + ".xao")));
    ASSERT_EQ(tile.size(), 4u + 24 * 16);
    int cell = -1;
    for (int i = 0; i < 10000 && cell < 0; ++i) {
        int x = i % 100 + 1, y = i / 100 + 1;
        // A cell whose lower neighbour is plain too, so no tall picture covers it.
        if (y < 100 && grid[size_t(i)] == ' ' && grid[size_t(i) + 100] == ' ' && !(x == exit.x && y == exit.y)) cell = i;
    }
    ASSERT_GE(cell, 0);
    const int cx = (cell % 100) * 24, cy = (cell / 100) * 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(ColourAt(image, cx + x, cy + y), GameColour(tile[4 + size_t(y) * 24 + size_t(x)]))
                << "pixel (" << x << ", " << y << ") of cell " << cell;

    std::string list = ReadText(pictures.path() / "pics" / "vila.txt");
    std::ostringstream line;
    line << "exit (" << exit.x << ", " << exit.y << ") to " << exit.targetMap << " (" << exit.targetX << ", "
         << exit.targetY << ")";
    EXPECT_NE(list.find(line.str()), std::string::npos) << list;
    EXPECT_NE(list.find("exit: 255 0 0"), std::string::npos) << "the list names the outline colours";
}

// Each kind of event has its own colour; a chest shows in yellow.
TEST(DrawMaps, EachKindOfEventHasItsOwnColour) {
    TempDir pictures;
    const BuilderRun run = RunBuilder("--draw-maps " + pictures.path().string());
    ASSERT_EQ(run.status, 0) << run.output;
    testing_support::IndexedImage image = testing_support::ReadIndexedPng((pictures.path() / "vila.png").string());
    menu::MapData vila = BuiltMapData("vila");
    struct Case {
        const char* what;
        int x, y, inset;
        std::array<int, 3> colour;
    };
    const Case cases[] = {
        {"chest", vila.chests[1].x, vila.chests[1].y, 4, {255, 255, 0}},
        {"person", vila.people[1].x, vila.people[1].y, 4, {0, 96, 255}},
        {"talk spot", vila.talks[1].x, vila.talks[1].y, 6, {0, 255, 0}},
        {"story trigger", vila.stories[1].x, vila.stories[1].y, 2, {255, 0, 255}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.x, 0) << c.what;
        EXPECT_EQ(ColourAt(image, (c.x - 1) * 24 + c.inset, (c.y - 1) * 16 + c.inset), c.colour) << c.what;
    }
}

// An option the builder does not know is refused, not taken for the game
// folder to build into.
TEST(DrawMaps, AWrongCommandLineIsRefused) {
    for (const char* arguments : {"--draw-maps", "--help", "--draw-maps a b c"}) {
        SCOPED_TRACE(arguments);
        const BuilderRun run = RunBuilder(arguments);
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find("usage"), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists("--help"));
}
