// A small battle for the fight tests: a game directory with the built
// game's fonts, pictures and catalogues, a party, a map and monster records
// written in code, and the battle's tables set straight in memory.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "fight/battle.h"
#include "fight/setup.h"
#include "tests/support/game_dir.h"
#include "tests/support/number_lines.h"
#include "tests/support/script.h"
#include "tudo/keyboard.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace fight_fixtures {

namespace fs = std::filesystem;

using testing_support::Numbers;

// hp atk def agi mag spell immune exp gold
using Record = std::vector<long>;

struct BattleGame {
    testing_support::GameDir dir;

    BattleGame() {
        const fs::path game = std::getenv("MORVANE_GAME") ? std::getenv("MORVANE_GAME") : ".";
        for (const char* name : {"fonte.fnt", "fonte2.fnt", "paleta.pal"})
            fs::copy_file(game / name, fs::path(dir.path()) / name);
        for (const char* folder : {"gif", "ani", "data", "voc"})
            fs::copy(game / folder, fs::path(dir.path()) / folder, fs::copy_options::recursive);
        dir.Write("options.dat", Numbers({0, 0, 0, 3, 0}));
        Party(1, {{1, 1, 0, 30, 30, 10, 10, 8, 6, 6, 5, 8, 0, 0, 0, 0}});
        Map(1, 1, 1, 1);
        Mode("\"combat\"\r\n");
        dir.Write("current/pexp.dat", Numbers({0, 0, 0, 0, 0}));
        for (int s = 1; s <= 5; ++s) dir.Write("current/pftech." + std::to_string(s), Numbers({0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    // Heroes 1..n of the party; the other slots are empty records.
    void Party(int size, const std::vector<std::vector<long>>& heroes, long money = 100) {
        dir.Write("current/main.dat", "Ryahn  \r\n" + Numbers({money, 0, size, 10, 10}) + "arena   \r\n" + Numbers({1}));
        for (int slot = 1; slot <= 5; ++slot) {
            std::string text;
            for (int k = 0; k < 16; ++k)
                text += Numbers({slot <= int(heroes.size()) ? heroes[slot - 1][k] : 0});
            dir.Write("current/pdata." + std::to_string(slot), text);
        }
    }

    void Map(int m1, int m2, int m3, int background) {
        std::string text;
        for (int i = 1; i <= 232; ++i) text += Numbers({0});
        dir.Write("map/arena.dat", text + Numbers({m1, m2, m3, background}));
    }

    void Mode(const std::string& text) { dir.Write("current/stat.dat", text); }

    // Species 1.. in order.
    void Species(const std::vector<Record>& records) {
        std::string text;
        for (const Record& r : records)
            for (long v : r) text += Numbers({v});
        dir.Write("data/edata.dat", text);
    }
};

// The battle's tables as after the set-up of a party of `heroes` against
// enemies at `positions`, with the built game's pictures of species 1 and
// 2 and a black field.
inline void SetUpTables(std::initializer_list<int> positions, int heroes) {
    using namespace fight;
    for (int i = 0; i <= 5; ++i) {
        state.enemyStats[i] = {};
        state.enemyState[i] = 0;
        state.heroState[i] = i >= 1 && i <= heroes ? kFighting : 0;
        state.heroStats.slot[i] = {};
        state.attackPattern[i] = 3;
        state.hitMargin[i] = 0;
    }
    for (int a = 0; a <= 10; ++a) state.actedThisCycle[a] = 0;
    for (int p : positions) {
        state.enemyState[p] = kFighting;
        state.enemyStats[p] = {20, 5, 0, 0, 0, 0, 0, 3, 4};
    }
    state.bossNo = 0;
    state.speedDelay = 0;
    state.speciesNo[1] = 1;
    state.speciesNo[2] = 2;
    LoadEnemyPictures();
    for (int k = 1; k <= 7; ++k) tudo::LoadImage("gif\\cbtpics1.p" + std::to_string(k), state.battleIcons[k]);
    tudo::SetScreenBlack();
    tudo::CapturePicture(0, 61, 319, 155, state.liveField);
    tudo::CapturePicture(0, 61, 319, 155, state.idleField);
    tudo::CapturePicture(0, 61, 319, 155, state.cleanField);
}

// Key presses a second apart from 1 s on, each held for 0.3 s.
struct Keys {
    testing_support::Script events;
    int t = 1000;
    Keys& Press(int code, int times = 1) {
        for (int k = 0; k < times; ++k, t += 1000) events.Press(code, t, 300);
        return *this;
    }
    std::string Finish() const {
        testing_support::Script all = events;
        return all.Stop(t + 20000).text;
    }
};

using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::kLeft;
using testing_support::kRight;

// Starts the script for the in-process machine of the current GameDir.
inline void StartScript(testing_support::GameDir& dir, const Keys& keys) {
    dir.Write("script.txt", keys.Finish());
    setenv("MORVANE_SCRIPT", "script.txt", 1);
    tudo::MouseReset();
    unsetenv("MORVANE_SCRIPT");
}

}  // namespace fight_fixtures
