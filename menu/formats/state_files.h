// The state files of "current\" that carry the game from one program to the
// next: the purse and position, the backpacks, the spell lists and the
// experience. Every reader opens its file afresh; every writer replaces the
// whole file through a temporary file, so a crash mid-write keeps the old one.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

constexpr int32_t kMaxMoney = 2100000000;  // the cap of money and experience
constexpr int16_t kPartySlots = 5;

struct MainState {
    std::string heroName;  // stored padded to 7 characters
    int32_t money = 0;     // never above kMaxMoney
    int32_t spareTotal = 0;
    int16_t partySize = 1, posX = 1, posY = 1;
    std::string mapName;  // stored padded to 8 characters
    int16_t storyStage = 0;
};

MainState ReadMainState();
void WriteMainState(const MainState& state);
int16_t ReadPartySize();
int32_t ReadMoney();
std::string ReadHeroOneName();
// The 32-bit purse plus `amount`, never above kMaxMoney.
int32_t AddCapped(int32_t total, int32_t amount);
void AddMoney(int32_t amount);

// A backpack ("current\pitem." + slot) or the party store
// ("current\iventory.dat"): the count, then places 1..8 (index 0 unused).
struct ItemList {
    int16_t count = 0;
    int16_t place[9] = {};
};

// A field ("pctech") or battle ("pftech") spell list: line 1 is ignored by
// every reader; places 1..8 hold spell ids.
struct SpellList {
    int16_t first = 0;
    int16_t place[9] = {};
};

std::string BackpackFile(int16_t slot);     // "current\pitem.3"
std::string FieldSpellFile(int16_t slot);   // "current\pctech.3"
std::string BattleSpellFile(int16_t slot);  // "current\pftech.3"
std::string HeroFile(int16_t slot);         // "current\pdata.3"
constexpr const char* kMainStateFile = "current\\main.dat";
constexpr const char* kExperienceFile = "current\\pexp.dat";
constexpr const char* kInventoryFile = "current\\iventory.dat";

// A backpack: Fatal, naming the file, unless its count is 0..8 and places
// 1..count hold items and the rest 0.
ItemList ReadItemList(const std::string& dosName);
// "current\iventory.dat": its count line is read and never used.
ItemList ReadPartyStore();
void WriteItemList(const std::string& dosName, const ItemList& list);
// Fatal, naming the file, for a place holding a negative id (of either list).
SpellList ReadSpellList(const std::string& dosName);
void WriteSpellList(const std::string& dosName, const SpellList& list);

// Line index + 1 of the backpack of `slot` (0 the count, 1..8 the places);
// 0 for a slot outside 1..5, without opening anything.
int16_t ReadBagEntry(int16_t index, int16_t slot);

// Experience of party slots 1..5 (index 0 unused).
struct PartyExperience {
    int32_t points[6] = {};
};
PartyExperience ReadExperience();
void WriteExperience(const PartyExperience& experience);

}  // namespace menu
