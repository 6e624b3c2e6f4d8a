// The story scenes from content/scenes/*.txt: data\scenes.dat (Portuguese)
// and data\scenes.dt2 (English), read by the history program.
//
// A script is a list of scenes, each from "scene N" to its "next" line, and
// may hold the shops' price list outside them:
//   scene N                 story scene N (0 opens a new game)
//   music NAME TICKS        midi\NAME.mid from here on, started again every TICKS
//   picture NAME | none     the background of the pages that follow:
//                           gif\NAME.scr, or the GIF gif\NAME when it ends in
//                           .gif (it brings its own colours, so no face over it)
//   portrait NAME | none    the face beside the pages that follow: gif\RNAME.ros
//   page                    one window of text: up to three "pt|" lines and up to
//                           three "en|" lines follow, each exactly as stored
//   set stage N             the story stage becomes N
//   join SLOT               the hero waiting in party slot SLOT (2..5) joins
//   give item ID            an item for the first backpack with room
//   give money N            money for the purse
//   move MAP X Y            the party goes to cell (X, Y) of another map
//   heal                    the whole party's HP and MP back to their maximum
//   inn PRICE               an innkeeper's counter: a night's rest for PRICE
//   shop                    a shopkeeper's counter; "ware ID" lines (1..9) follow
//   next camp | boss N | quit   what comes after the scene (boss 1 or 2)
//   price ID AMOUNT         outside a scene: item ID costs AMOUNT in every shop
//                           and is bought back for half
// Every file a scene names must already be in the game directory, every
// move must land on a walkable cell, and every story trigger of a map must
// have its scene.
//
// Each data file is a stream of records, one value a line: "price" ID
// AMOUNT; "scene" N, then its steps ("music" FILE TICKS, "picture" FILE,
// "portrait" NAME, "page" LINE1 LINE2 LINE3, "stage" N, "join" SLOT, "item"
// ID, "money" N, "move" MAP X Y, "heal", "inn" PRICE, "shop" COUNT ID...,
// "next" WORD N); "end" after the last scene.
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "content/builder/window_lines.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/map_cells.h"
#include "menu/formats/map_data.h"
#include "menu/formats/state_files.h"

namespace mkgame {
namespace {

constexpr int kMapSize = 100;
constexpr int kMaxWares = 9;   // the list menu's entries
constexpr int kMaxPrice = 1000000;

// What the scripts may name, as the makers before this one left the game
// directory.
struct BuiltGame {
    const BuildPaths* paths = nullptr;
    int itemCount = 0;
    std::map<std::string, std::string> mapGrids;   // map name -> 10000 cells
};

bool IsBuilt(const BuiltGame& game, const std::string& dosName) {
    return std::filesystem::is_regular_file(HostPathOf(*game.paths, dosName));
}

std::string ReadBuilt(const BuildPaths& paths, const std::string& dosName) {
    std::ifstream in(HostPathOf(paths, dosName), std::ios::binary);
    if (!in) throw SourceError(dosName + " has not been built before the scenes");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int CountItems(const BuildPaths& paths) {
    const std::string name = "data\\items.dat";
    menu::FieldReader in = menu::FieldsOfText(name, ReadBuilt(paths, name));
    int count = 0;
    while (!menu::AtEndOfFields(in)) {
        menu::ReadTextField(in);
        for (int value = 0; value < 4; ++value) menu::ReadIntegerField(in);
        ++count;
    }
    return count;
}

BuiltGame LookAtGame(const BuildPaths& paths) {
    BuiltGame game;
    game.paths = &paths;
    game.itemCount = CountItems(paths);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(paths.game / "map", error)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() != ".map") continue;
        std::string grid = ReadBuilt(paths, "map\\" + path.filename().string());
        if (grid.size() < 7 + kMapSize * kMapSize) throw SourceError(path.string() + " is shorter than a map grid");
        game.mapGrids[path.stem().string()] = grid.substr(7, kMapSize * kMapSize);
    }
    return game;
}

struct Step {
    size_t at = 0;   // the command's line
    std::string command;
    std::vector<std::string> texts;   // names and lines, in record order
    std::vector<int> numbers;
    std::array<std::array<std::string, 3>, 2> lines{};   // a page: [language][line]
    std::array<int, 2> lineCount{};
    std::vector<size_t> wareAt;   // a shop: the line of each ware
};

struct SceneSource {
    const SourceFile* file = nullptr;
    size_t at = 0;
    int number = 0;
    std::vector<Step> steps;
    bool counter = false;
    bool ended = false;
    std::string picture, portrait;  // what the next page shows
};

struct Book {
    std::map<int, int> prices;   // item id -> price
    std::map<int, SceneSource> scenes;
};

void Expect(const SourceFile& file, size_t at, const std::vector<std::string>& words, size_t count, const char* form) {
    if (words.size() != count) Fail(file, at, std::string("expected \"") + form + "\"");
}

bool IsGif(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".gif") == 0; }

std::string PictureFile(const BuiltGame& game, const SourceFile& file, size_t at, const std::string& name) {
    if (name == "none") return "";
    const std::string dosName = "gif\\" + name + (IsGif(name) ? "" : ".scr");
    if (!IsBuilt(game, dosName)) Fail(file, at, "the picture " + dosName + " is not built");
    return dosName;
}

std::string PortraitName(const BuiltGame& game, const SourceFile& file, size_t at, const std::string& name) {
    if (name == "none") return "";
    if (!IsBuilt(game, "gif\\R" + name + ".ros")) Fail(file, at, "the portrait gif\\R" + name + ".ros is not built");
    return "R" + name;
}

void CheckItem(const BuiltGame& game, const SourceFile& file, size_t at, int id) {
    if (id > game.itemCount)
        Fail(file, at, "item " + std::to_string(id) + " is not in the catalogue (it ends at " + std::to_string(game.itemCount) + ")");
}

// The words of one command line inside a scene, turned into its step.
Step ReadStep(const BuiltGame& game, const SourceFile& file, size_t at, const std::vector<std::string>& w, SceneSource& scene) {
    Step step;
    step.at = at;
    step.command = w[0];
    const std::string& c = w[0];
    if (c == "music") {
        Expect(file, at, w, 3, "music NAME TICKS");
        const std::string song = "midi\\" + w[1] + ".mid";
        if (!IsBuilt(game, song)) Fail(file, at, "the song " + song + " is not built");
        step.texts = {song};
        step.numbers = {ParseNumber(file, at, w[2], 1, 1000000)};
    } else if (c == "picture") {
        Expect(file, at, w, 2, "picture NAME");
        step.texts = {PictureFile(game, file, at, w[1])};
        scene.picture = step.texts[0];
    } else if (c == "portrait") {
        Expect(file, at, w, 2, "portrait NAME");
        step.texts = {PortraitName(game, file, at, w[1])};
        scene.portrait = step.texts[0];
    } else if (c == "page") {
        Expect(file, at, w, 1, "page");
        // The faces are drawn in the game's palette, and a GIF brings its own.
        if (IsGif(scene.picture) && !scene.portrait.empty())
            Fail(file, at, "a face cannot stand over the GIF " + scene.picture + " (its colours are not the game's)");
    } else if (c == "set") {
        if (w.size() != 3 || w[1] != "stage") Fail(file, at, "expected \"set stage N\"");
        step.command = "stage";
        step.numbers = {ParseNumber(file, at, w[2], -32768, 32767)};
    } else if (c == "join") {
        Expect(file, at, w, 2, "join SLOT");
        step.numbers = {ParseNumber(file, at, w[1], 2, menu::kPartySlots)};
    } else if (c == "give") {
        if (w.size() != 3 || (w[1] != "item" && w[1] != "money")) Fail(file, at, "expected \"give item ID\" or \"give money N\"");
        step.command = w[1];
        if (w[1] == "item") {
            step.numbers = {ParseNumber(file, at, w[2], 1, 32767)};
            CheckItem(game, file, at, step.numbers[0]);
        } else {
            step.numbers = {ParseNumber(file, at, w[2], 1, menu::kMaxMoney)};
        }
    } else if (c == "move") {
        Expect(file, at, w, 4, "move MAP X Y");
        int x = ParseNumber(file, at, w[2], 1, kMapSize), y = ParseNumber(file, at, w[3], 1, kMapSize);
        auto grid = game.mapGrids.find(w[1]);
        if (grid == game.mapGrids.end()) Fail(file, at, "the map map\\" + w[1] + ".map is not built");
        if (!menu::IsWalkable(grid->second[size_t((y - 1) * kMapSize + (x - 1))]))
            Fail(file, at, "cell (" + w[2] + ", " + w[3] + ") of map " + w[1] + " cannot be walked on");
        step.texts = {w[1]};
        step.numbers = {x, y};
    } else if (c == "heal") {
        Expect(file, at, w, 1, "heal");
    } else if (c == "inn" || c == "shop") {
        if (scene.counter) Fail(file, at, "a scene holds one counter");
        scene.counter = true;
        if (c == "inn") {
            Expect(file, at, w, 2, "inn PRICE");
            step.numbers = {ParseNumber(file, at, w[1], 1, kMaxPrice)};
        } else {
            Expect(file, at, w, 1, "shop");
        }
    } else if (c == "next") {
        if (w.size() == 2 && (w[1] == "camp" || w[1] == "quit")) {
            step.texts = {w[1]};
            step.numbers = {0};
        } else if (w.size() == 3 && w[1] == "boss") {
            step.texts = {w[1]};
            step.numbers = {ParseNumber(file, at, w[2], 1, 2)};
        } else {
            Fail(file, at, "expected \"next camp\", \"next boss N\" or \"next quit\"");
        }
        scene.ended = true;
    } else {
        Fail(file, at, "\"" + c + "\" is not a scene command");
    }
    return step;
}

void ReadPageLine(const SourceFile& file, size_t at, const std::string& line, SceneSource* scene) {
    if (scene == nullptr || scene->steps.empty() || scene->steps.back().command != "page")
        Fail(file, at, "a text line belongs to a \"page\"");
    Step& page = scene->steps.back();
    const size_t language = line[0] == 'p' ? 0 : 1;
    int& count = page.lineCount[language];
    if (count == 3) Fail(file, at, "a page has three lines in each language");
    std::string text = line.substr(3);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    CheckWindowLine(file, at, text, count, false);
    page.lines[language][size_t(count++)] = text;
}

void ClosePage(const SourceFile& file, const SceneSource* scene) {
    if (scene == nullptr || scene->steps.empty() || scene->steps.back().command != "page") return;
    const Step& page = scene->steps.back();
    for (int count : page.lineCount)
        if (count == 0) Fail(file, page.at, "the page needs its text in both languages (\"pt|\" and \"en|\" lines)");
}

void CloseScene(const SourceFile& file, size_t at, const SceneSource* scene) {
    if (scene != nullptr && !scene->ended)
        Fail(file, at, "scene " + std::to_string(scene->number) + " ends without its \"next\" line");
}

void ReadScript(const BuiltGame& game, const SourceFile& file, Book& book) {
    SceneSource* scene = nullptr;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        const std::string& line = file.lines[at];
        if (line.compare(0, 3, "pt|") == 0 || line.compare(0, 3, "en|") == 0) {
            ReadPageLine(file, at, line, scene);
            continue;
        }
        std::vector<std::string> words = SplitWords(StripComment(line));
        if (words.empty()) continue;
        ClosePage(file, scene);
        if (words[0] == "scene") {
            Expect(file, at, words, 2, "scene N");
            CloseScene(file, at, scene);
            int number = ParseNumber(file, at, words[1], 0, 32767);
            auto [it, fresh] = book.scenes.try_emplace(number);
            if (!fresh) Fail(file, at, "scene " + words[1] + " is written twice");
            scene = &it->second;
            scene->file = &file;
            scene->at = at;
            scene->number = number;
        } else if (words[0] == "price") {
            if (scene != nullptr && !scene->ended) Fail(file, at, "a price stands outside the scenes");
            Expect(file, at, words, 3, "price ID AMOUNT");
            int id = ParseNumber(file, at, words[1], 1, 32767);
            CheckItem(game, file, at, id);
            if (!book.prices.emplace(id, ParseNumber(file, at, words[2], 1, kMaxPrice)).second)
                Fail(file, at, "item " + words[1] + " has a price already");
        } else if (words[0] == "ware") {
            Expect(file, at, words, 2, "ware ID");
            if (scene == nullptr || scene->steps.empty() || scene->steps.back().command != "shop")
                Fail(file, at, "a ware belongs to the \"shop\" line above it");
            Step& shop = scene->steps.back();
            if (shop.numbers.size() == kMaxWares) Fail(file, at, "a shop offers at most " + std::to_string(kMaxWares) + " wares");
            int id = ParseNumber(file, at, words[1], 1, 32767);
            CheckItem(game, file, at, id);
            shop.numbers.push_back(id);
            shop.wareAt.push_back(at);
        } else {
            if (scene == nullptr || scene->ended) Fail(file, at, "\"" + words[0] + "\" stands outside a scene (it begins with \"scene N\")");
            scene->steps.push_back(ReadStep(game, file, at, words, *scene));
        }
    }
    ClosePage(file, scene);
    CloseScene(file, file.lines.size() - 1, scene);
}

void CheckShops(const Book& book) {
    for (const auto& [number, scene] : book.scenes)
        for (const Step& step : scene.steps) {
            if (step.command != "shop") continue;
            if (step.numbers.empty()) Fail(*scene.file, step.at, "scene " + std::to_string(number) + ": a shop with no wares");
            for (size_t k = 0; k < step.numbers.size(); ++k)
                if (book.prices.count(step.numbers[k]) == 0)
                    Fail(*scene.file, step.wareAt[k], "ware " + std::to_string(step.numbers[k]) + " has no price");
        }
}

// Every story trigger of a built map must start a scene that exists.
void CheckTriggers(const BuildPaths& paths, const BuiltGame& game, const Book& book) {
    if (book.scenes.count(0) == 0) throw SourceError("content/scenes: no scene 0, which opens a new game");
    for (const auto& [name, grid] : game.mapGrids) {
        const std::string dosName = "map\\" + name + ".dat";
        menu::FieldReader in = menu::FieldsOfText(dosName, ReadBuilt(paths, dosName));
        menu::MapData map = menu::ReadMapData(in);
        for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
            const menu::StoryTrigger& t = map.stories[k];
            if (t.x != 0 && book.scenes.count(t.story) == 0)
                throw SourceError("content/maps/" + name + ".txt: the story trigger at (" + std::to_string(t.x) + ", " +
                                  std::to_string(t.y) + ") starts scene " + std::to_string(t.story) + ", which no script in content/scenes writes");
        }
    }
}

std::string StepRecord(const Step& step, size_t language) {
    std::string out = step.command + "\r\n";
    if (step.command == "page") {
        for (const std::string& line : step.lines[language]) out += CatalogueValueLine(line);
        return out;
    }
    if (step.command == "shop") {
        out += menu::NumberLine(int32_t(step.numbers.size()));
        for (int id : step.numbers) out += menu::NumberLine(id);
        return out;
    }
    // Names first, then numbers: "music FILE TICKS", "move MAP X Y", "next WORD N".
    for (const std::string& text : step.texts) out += CatalogueValueLine(text);
    for (int n : step.numbers) out += menu::NumberLine(n);
    return out;
}

std::string BookText(const Book& book, size_t language) {
    std::string out;
    for (const auto& [id, price] : book.prices) out += "price\r\n" + menu::NumberLine(id) + menu::NumberLine(price);
    for (const auto& [number, scene] : book.scenes) {
        out += "scene\r\n" + menu::NumberLine(number);
        for (const Step& step : scene.steps) out += StepRecord(step, language);
    }
    return out + "end\r\n";
}

}  // namespace

void MakeScenes(const BuildPaths& paths) {
    const BuiltGame game = LookAtGame(paths);
    const std::vector<SourceFile> files = ReadSourceFolder(paths, "scenes", ".txt");
    Book book;
    for (const SourceFile& file : files) ReadScript(game, file, book);
    CheckShops(book);
    CheckTriggers(paths, game, book);
    WriteGameFile(paths, "data\\scenes.dat", BookText(book, 0));
    WriteGameFile(paths, "data\\scenes.dt2", BookText(book, 1));
}

}  // namespace mkgame
