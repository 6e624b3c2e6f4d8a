// The story program's tests: the built game with a new game's state, the
// real history program run headless with a list of keys, and small scene
// catalogues written in the form the data builder gives them.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/lines.h"
#include "tests/support/number_lines.h"
#include "tests/support/run_program.h"
#include "tests/support/script.h"

namespace history_fixtures {

namespace fs = std::filesystem;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::kUp;

// In a key list: three more seconds with no key (a fade, a night), and a
// click of the right mouse button.
constexpr int kPause = 0;
constexpr int kRightClick = -2;

inline fs::path SourceDir() {
    const char* root = std::getenv("MORVANE_SOURCE");
    return root ? root : MORVANE_SOURCE_DIR;
}

// One number value as the game writes it, without its line end: " 5 ", "-1 ".
inline std::string N(long value) { return (value < 0 ? "" : " ") + std::to_string(value) + " "; }

// Values one a line, CR LF ends: a catalogue or state file in the game's form.
inline std::string Values(std::initializer_list<std::string> values) {
    std::string text;
    for (const std::string& v : values) text += v + "\r\n";
    return text;
}

// The lines of a state file, for changing one and writing it back.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A scene catalogue of the builder's form: "scene" N, its steps, "next".
inline std::string OneScene(int number, std::initializer_list<std::string> steps, const std::string& next = Values({"next", "camp", N(0)})) {
    std::string text = Values({"scene", N(number)});
    for (const std::string& step : steps) text += step;
    return text + next + "end\r\n";
}

inline std::string Page(const std::string& line) { return Values({"page", line, "\"\"", "\"\""}); }

// A hero record of level 3 with no equipment: attack is its strength.
inline std::string HeroRecord(int charId, int hp, int hpMax, int mp, int mpMax) {
    return testing_support::Numbers({charId, 3, 0, hp, hpMax, mp, mpMax, 9, 7, 7, 6, 9, 0, 0, 0, 0});
}

// The scene scripts of content/scenes, read the simple way a content
// author reads them: what each scene changes, and the shops' prices.
struct ScriptScene {
    std::vector<std::vector<std::string>> commands;  // the words of each line that changes something
    int windows = 0;                                 // pages and gifts: one key each
    int windowsBeforeCounter = 0;                    // those shown before its inn or shop
    bool counter = false;
    long innPrice = 0;
    std::vector<int> wares;
};

inline std::vector<std::string> Words(const std::string& line) {
    std::string text = line;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ')) text.resize(i);
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct Scripts {
    std::map<int, ScriptScene> scenes;
    std::map<int, long> prices;  // item id -> price
};

inline Scripts ReadScripts() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "content" / "scenes"))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    Scripts scripts;
    std::map<int, ScriptScene>& scenes = scripts.scenes;
    for (const fs::path& path : files) {
        std::ifstream in(path);
        ScriptScene* scene = nullptr;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("pt|", 0) == 0 || line.rfind("en|", 0) == 0) continue;
            std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            if (w[0] == "scene") {
                scene = &scenes[std::stoi(w[1])];
                continue;
            }
            if (w[0] == "price") scripts.prices[std::stoi(w[1])] = std::stol(w[2]);
            if (scene == nullptr) continue;
            if (w[0] == "inn") scene->innPrice = std::stol(w[1]);
            if (w[0] == "ware") scene->wares.push_back(std::stoi(w[1]));
            if (w[0] == "page" || w[0] == "give") {
                ++scene->windows;
                if (!scene->counter) ++scene->windowsBeforeCounter;
            }
            if (w[0] == "inn" || w[0] == "shop") scene->counter = true;
            if (w[0] == "give" || w[0] == "set" || w[0] == "join" || w[0] == "move" || w[0] == "heal" || w[0] == "next")
                scene->commands.push_back(w);
        }
    }
    return scripts;
}

// Each file of `expected` as it must be in `actual`, no file more or less;
// only the files that differ are printed.
inline void ExpectFiles(const std::map<std::string, std::string>& expected, const std::map<std::string, std::string>& actual,
                        const std::string& what) {
    for (const auto& [name, bytes] : expected) {
        auto found = actual.find(name);
        if (found == actual.end()) ADD_FAILURE() << what << ": " << name << " is missing";
        else EXPECT_EQ(found->second, bytes) << what << ": " << name;
    }
    for (const auto& [name, bytes] : actual)
        if (expected.count(name) == 0) ADD_FAILURE() << what << ": " << name << " should not be there";
}

// The built game in a fresh directory, "current\" loaded with the new
// game's state by the save utility (as Start does), the language chosen.
struct StoryGame {
    testing_support::GameDir dir;

    explicit StoryGame(int language = 0) {
        testing_support::CopyBuiltGame(dir);
        testing_support::ChildRun load{.args = {"savegame", "L0"}, .folder = testing_support::GameBin()};
        EXPECT_EQ(testing_support::RunChild(load).status, 0) << "savegame L0";
        dir.Write("options.dat", testing_support::Numbers({language, 1, 1, 0, 0}));
    }

    void Story(int number) const { dir.Write("current/stat.dat", "\"hist\"\r\n" + std::to_string(number) + "\r\n"); }

    // Both catalogues, so that either language plays the same scenes.
    void Scenes(const std::string& text) const {
        dir.Write("data/scenes.dat", text);
        dir.Write("data/scenes.dt2", text);
    }

    std::string File(const std::string& relative) const { return dir.Read(relative); }
    std::vector<std::string> FileLines(const std::string& relative) const { return testing_support::Lines(File(relative)); }
    void SetLine(const std::string& relative, size_t line, const std::string& value) const {
        std::vector<std::string> lines = FileLines(relative);
        lines.at(line - 1) = value;
        dir.Write(relative, Joined(lines));
    }

    // Every file of "current\" by name.
    std::map<std::string, std::string> State() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(fs::path(dir.path()) / "current"))
            files[entry.path().filename().string()] = dir.Read("current/" + entry.path().filename().string());
        return files;
    }

    // Runs `program` with the keys, the first at 3 s (the screen has faded
    // in by then) and one every 3 s, time enough for a new picture to fade
    // in; `shots` are taken just before the key of the same index. The
    // session ends 6 s after the last key.
    testing_support::ChildResult Run(const std::vector<int>& keys, const std::map<size_t, std::string>& shots = {},
                                     const std::string& program = "history") const {
        testing_support::Script script;
        int t = 3000;
        for (size_t k = 0; k <= keys.size(); ++k) {
            auto shot = shots.find(k);
            if (shot != shots.end()) script.Shot(t - 100, shot->second);
            if (k == keys.size()) break;
            if (keys[k] == kPause) {
                t += 3000;
                continue;
            }
            if (keys[k] == kRightClick) script.Mouse(t, 160, 100, 2).Mouse(t + 200, 160, 100, 0);
            else script.Press(keys[k], t, 200);
            t += 3000;
        }
        dir.Write("script.txt", script.Stop(t + 6000).text);
        testing_support::ChildRun run{.args = {program},
                                      .folder = testing_support::GameBin(),
                                      .env = {{"MORVANE_SCRIPT", "script.txt"}, {"MORVANE_SEED", "5"}},
                                      .captureErrors = true};
        return testing_support::RunChild(run);
    }
};

}  // namespace history_fixtures
