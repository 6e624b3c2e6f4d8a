#include "menu/formats/state_files.h"

#include "menu/formats/field_reader.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {

MainState ReadMainState() {
    FieldReader in = OpenFieldFile(kMainStateFile);
    MainState state;
    // Blanks the writer filled the names with are no part of them; a quoted
    // name keeps them through the reader, so they go here for both forms.
    state.heroName = StripTrailingBlanks(ReadTextField(in));
    state.money = ReadLongField(in);
    state.spareTotal = ReadLongField(in);
    state.partySize = ReadIntegerField(in);
    state.posX = ReadIntegerField(in);
    state.posY = ReadIntegerField(in);
    state.mapName = StripTrailingBlanks(ReadTextField(in));
    state.storyStage = ReadIntegerField(in);
    // Every program counts the party and finds the leader on the 100 x 100
    // map from these; out of range they would index past the party's and
    // the map's tables.
    if (state.partySize < 1 || state.partySize > kPartySlots)
        tudo::Fatal(std::string(kMainStateFile) + ": party size " + std::to_string(state.partySize) + " is not 1..5");
    if (state.posX < 1 || state.posX > 100 || state.posY < 1 || state.posY > 100)
        tudo::Fatal(std::string(kMainStateFile) + ": position " + std::to_string(state.posX) + ", " +
                    std::to_string(state.posY) + " is off the map");
    return state;
}

void WriteMainState(const MainState& state) {
    std::string text = TextLine(PaddedText(state.heroName, 7), kMainStateFile) + NumberLine(state.money) +
                       NumberLine(state.spareTotal) + NumberLine(state.partySize) + NumberLine(state.posX) +
                       NumberLine(state.posY) + TextLine(PaddedText(state.mapName, 8), kMainStateFile) +
                       NumberLine(state.storyStage);
    tudo::WriteFileText(kMainStateFile, text);
}

int16_t ReadPartySize() { return ReadMainState().partySize; }
int32_t ReadMoney() { return ReadMainState().money; }

std::string ReadHeroOneName() {
    FieldReader in = OpenFieldFile(kMainStateFile);
    return ReadTextField(in);
}

// Summed in 64 bits: a purse near the cap plus a big find must not wrap
// round to a debt.
int32_t AddCapped(int32_t total, int32_t amount) {
    int64_t sum = int64_t(total) + amount;
    if (sum > kMaxMoney) return kMaxMoney;
    if (sum < INT32_MIN) return INT32_MIN;
    return int32_t(sum);
}

void AddMoney(int32_t amount) {
    MainState state = ReadMainState();
    state.money = AddCapped(state.money, amount);
    WriteMainState(state);
}

std::string BackpackFile(int16_t slot) { return "current\\pitem." + std::to_string(slot); }
std::string FieldSpellFile(int16_t slot) { return "current\\pctech." + std::to_string(slot); }
std::string BattleSpellFile(int16_t slot) { return "current\\pftech." + std::to_string(slot); }
std::string HeroFile(int16_t slot) { return "current\\pdata." + std::to_string(slot); }

namespace {

[[noreturn]] void BadList(const std::string& dosName, const std::string& what) { tudo::Fatal(dosName + ": " + what); }

// Item and spell ids count catalogue records from 1; 0 is an empty place.
void CheckPlaces(const std::string& dosName, const int16_t (&place)[9], const char* what) {
    for (int p = 1; p <= 8; ++p)
        if (place[p] < 0)
            BadList(dosName, "place " + std::to_string(p) + " holds " + what + " " + std::to_string(place[p]) +
                                 ", not an id of the catalogue");
}

ItemList ReadNineValues(const std::string& dosName) {
    FieldReader in = OpenFieldFile(dosName);
    ItemList list;
    list.count = ReadIntegerField(in);
    for (int p = 1; p <= 8; ++p) list.place[p] = ReadIntegerField(in);
    CheckPlaces(dosName, list.place, "item");
    return list;
}

}  // namespace

// The count says where the next item goes, so out of 0..8 it would put one
// outside the list; a backpack with gaps or items past its count would lose
// one at the next give or take.
ItemList ReadItemList(const std::string& dosName) {
    ItemList list = ReadNineValues(dosName);
    if (list.count < 0 || list.count > 8)
        BadList(dosName, "backpack count " + std::to_string(list.count) + " is not 0..8");
    for (int p = 1; p <= 8; ++p)
        if ((p <= list.count) != (list.place[p] != 0))
            BadList(dosName, "backpack count " + std::to_string(list.count) + " but place " + std::to_string(p) +
                                 " holds " + std::to_string(list.place[p]));
    return list;
}

// The store is shown place by place; nothing reads its count.
ItemList ReadPartyStore() { return ReadNineValues(kInventoryFile); }

void WriteItemList(const std::string& dosName, const ItemList& list) {
    std::string text = NumberLine(list.count);
    for (int p = 1; p <= 8; ++p) text += NumberLine(list.place[p]);
    tudo::WriteFileText(dosName, text);
}

SpellList ReadSpellList(const std::string& dosName) {
    FieldReader in = OpenFieldFile(dosName);
    SpellList list;
    list.first = ReadIntegerField(in);
    for (int p = 1; p <= 8; ++p) list.place[p] = ReadIntegerField(in);
    CheckPlaces(dosName, list.place, "spell");
    return list;
}

void WriteSpellList(const std::string& dosName, const SpellList& list) {
    std::string text = NumberLine(list.first);
    for (int p = 1; p <= 8; ++p) text += NumberLine(list.place[p]);
    tudo::WriteFileText(dosName, text);
}

int16_t ReadBagEntry(int16_t index, int16_t slot) {
    if (slot < 1 || slot > kPartySlots || index < 0 || index > 8) return 0;
    ItemList bag = ReadItemList(BackpackFile(slot));
    return index == 0 ? bag.count : bag.place[index];
}

PartyExperience ReadExperience() {
    FieldReader in = OpenFieldFile(kExperienceFile);
    PartyExperience experience;
    for (int slot = 1; slot <= kPartySlots; ++slot) experience.points[slot] = ReadLongField(in);
    return experience;
}

void WriteExperience(const PartyExperience& experience) {
    std::string text;
    for (int slot = 1; slot <= kPartySlots; ++slot) text += NumberLine(experience.points[slot]);
    tudo::WriteFileText(kExperienceFile, text);
}

}  // namespace menu
