// A game directory for the party screens: marker fonts, the pointer, small
// item and spell catalogues, item pictures, portraits, messages whose
// numbers can be told apart, and a sound card whose samples show in the
// trace.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"
#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/files.h"
#include "tudo/sound.h"

namespace party_fixtures {

using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::kUp;

// id name kind droppable attack defense
inline const char* const kItemCatalogue =
    "Potion\r\n 0 \r\n 1 \r\n 0 \r\n 0 \r\n"
    "Sword\r\n 1 \r\n 1 \r\n 5 \r\n 0 \r\n"
    "Shield\r\n 5 \r\n 1 \r\n 0 \r\n 3 \r\n"
    "Cape\r\n 8 \r\n 1 \r\n 0 \r\n 1 \r\n"
    "Relic\r\n 0 \r\n 0 \r\n 0 \r\n 0 \r\n"
    "Claw\r\n 2 \r\n 1 \r\n 4 \r\n 0 \r\n"
    "Knife\r\n 7 \r\n 1 \r\n 2 \r\n 0 \r\n";
constexpr int16_t kPotion = 1, kSword = 2, kShield = 3, kCape = 4, kRelic = 5, kClaw = 6, kKnife = 7;

// Spell n costs n magic points, except the last, which costs 5.
inline std::string SpellCatalogue() {
    std::string text;
    for (int id = 1; id <= 34; ++id) text += "Spell" + std::to_string(id) + "\r\n " + std::to_string(id) + " \r\n";
    return text;
}

struct PartyGame : ui_fixtures::UiGame {
    std::string tracePath;

    PartyGame() {
        tudo::MakeFolder("current");
        dir.Write("data/items.dt2", kItemCatalogue);
        dir.Write("data/items.dat", kItemCatalogue);
        dir.Write("data/magia.dt2", SpellCatalogue());
        dir.Write("data/magia.dat", SpellCatalogue());
        for (int id : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 100})
            dir.Write("gif/i" + std::to_string(id) + ".itm",
                      testing_support::PictureImage(16, 10, std::vector<uint8_t>(160, uint8_t(100 + id))));
        for (int16_t c = 1; c <= 9; ++c)
            dir.Write("gif/R" + menu::HeroPictureName(c) + ".ros",
                      testing_support::PictureImage(56, 46, std::vector<uint8_t>(56 * 46, 90)));
        for (const char* sample : {"beep", "click", "heal"}) dir.Write(std::string("voc/") + sample + ".voc", std::string(100, '\x80'));
        ExpectMessage(0);
        WriteParty(1);
        tracePath = dir.path() + "/trace.txt";
        setenv("MORVANE_TRACE", tracePath.c_str(), 1);
        setenv("BLASTER", "A220 I5 D1", 1);
    }
    ~PartyGame() {
        unsetenv("MORVANE_TRACE");
        unsetenv("BLASTER");
    }

    // Messages 1..10; every one but `number` asks for a portrait that does
    // not exist, so showing any other message stops the test.
    void ExpectMessage(int number) {
        std::string text;
        for (int k = 1; k <= 10; ++k)
            text += (k == number ? std::string("\"\"") : "nothere" + std::to_string(k)) + "\r\n\" Message\"\r\n\"\"\r\n\"\"\r\n";
        dir.Write("data/txtchump.dt2", text);
        dir.Write("data/txtchump.dat", text);
    }

    void WriteParty(int16_t partySize) {
        menu::MainState state;
        state.heroName = "Ryahn";
        state.money = 150;
        state.partySize = partySize;
        state.mapName = "t1";
        menu::WriteMainState(state);
        for (int16_t s = 1; s <= 5; ++s) {
            SetBag(s, {});
            menu::WriteSpellList(menu::FieldSpellFile(s), {});
            menu::WriteSpellList(menu::BattleSpellFile(s), {});
        }
        menu::WriteExperience({});
    }

    void SetBag(int16_t slot, const std::vector<int16_t>& ids) {
        menu::ItemList bag;
        bag.count = int16_t(ids.size());
        for (size_t p = 0; p < ids.size(); ++p) bag.place[p + 1] = ids[p];
        menu::WriteItemList(menu::BackpackFile(slot), bag);
    }
    // The count, then the eight places.
    std::vector<int16_t> Bag(int16_t slot) const {
        menu::ItemList bag = menu::ReadItemList(menu::BackpackFile(slot));
        std::vector<int16_t> out{bag.count};
        for (int p = 1; p <= 8; ++p) out.push_back(bag.place[p]);
        return out;
    }

    // Starts the script and the sound card, whose samples the trace lists.
    void Run(ui_fixtures::Script& script) {
        Start(script);
        tudo::InitSound();
    }
    std::string Trace() const { return dir.Exists("trace.txt") ? dir.Read("trace.txt") : ""; }
    int SamplesOf(const std::string& sample) const {
        std::string trace = Trace();
        int n = 0;
        for (size_t at = trace.find(sample); at != std::string::npos; at = trace.find(sample, at + 1)) ++n;
        return n;
    }
};

}  // namespace party_fixtures
