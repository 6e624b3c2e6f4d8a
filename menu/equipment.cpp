#include "menu/equipment.h"

#include <vector>

#include "menu/formats/backpack.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/item_pictures.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/options.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/windows.h"
#include "tudo/journal.h"

namespace menu {

namespace {

struct KindClass {
    int16_t kind, slotClass;
};

// Kinds 7 (a one-hand item) and 8 (a worn item) suit everybody; the rest by
// character. A kind missing from a row cannot be worn by that character.
const std::vector<KindClass> kCharacterKinds[10] = {
    {},
    {{1, kTwoHands}, {5, kOneHand}, {9, kWorn}, {10, kWorn}},
    {{3, kOneHand}, {5, kOneHand}, {9, kWorn}},
    {{1, kTwoHands}, {5, kOneHand}, {9, kWorn}},
    {{4, kTwoHands}},
    {{5, kOneHand}, {9, kWorn}, {10, kWorn}},
    {{2, kOneHand}},
    {{6, kTwoHands}},
    {{2, kOneHand}, {9, kWorn}},
    {{4, kTwoHands}, {6, kTwoHands}, {9, kWorn}, {10, kWorn}},
};

void AddBonuses(HeroRecord& hero, int16_t id, int sign) {
    int16_t attack, defense;
    ItemBonuses(id, attack, defense);
    hero.attack = int16_t(hero.attack + sign * attack);
    hero.defense = int16_t(hero.defense + sign * defense);
}

}  // namespace

int16_t EquipSlotClass(int16_t kind, int16_t charId) {
    if (kind == 7) return kOneHand;
    if (kind == 8) return kWorn;
    if (charId < 1 || charId > 9) return kCannotWear;
    for (const KindClass& entry : kCharacterKinds[charId])
        if (entry.kind == kind) return entry.slotClass;
    return kCannotWear;
}

int16_t EquipItem(HeroRecord& hero, int16_t id) {
    switch (EquipSlotClass(ItemKind(id), hero.charId)) {
    case kTwoHands:
        if (hero.hand1 != 0 || hero.hand2 != 0) return 7;
        hero.hand1 = id;
        hero.hand2 = -1;
        break;
    case kOneHand:
        if (hero.hand1 == 0)
            hero.hand1 = id;
        else if (hero.hand2 == 0)
            hero.hand2 = id;
        else
            return 7;
        break;
    case kWorn:
        if (hero.wear != 0) return 7;
        hero.wear = id;
        break;
    default:
        return 6;
    }
    AddBonuses(hero, id, +1);
    return 0;
}

void WeaponsList(int16_t slot, HeroTable& table) {
    HeroRecord& hero = table.slot[slot];
    ItemList bag = ReadItemList(BackpackFile(slot));
    LabelBox(200, 0, ReadLanguage() != 0 ? "Armas" : "Weapons");
    FillBox(181, 16, 198, 49, kWindowFill);
    OutlineBox(179, 15, 200, 50, kOuterOutline);
    OutlineBox(180, 16, 199, 49, kInnerOutline);
    int16_t* fields[3] = {&hero.hand1, &hero.hand2, &hero.wear};
    for (int16_t k = 14; k <= 16; ++k) PutItemPicture(182, int16_t(10 * k - 123), ItemPictureFile(*fields[k - 14]));

    int16_t choice = ListMenu(3, ItemName(hero.hand1), ItemName(hero.hand2), ItemName(hero.wear), "", "", "", "", "", "");
    if (choice == 0) return;
    if (bag.count >= kBackpackPlaces) {
        int16_t message = 3;
        ShowMessage(message);
        return;
    }
    int16_t* field = fields[choice - 1];
    if (*field == 0) return;
    // The blocked second hand stands for the two-handed item in the first.
    if (*field == -1) field = &hero.hand1;

    int16_t id = *field;
    AddBonuses(hero, id, -1);
    PutInItem(bag, id);
    *field = 0;
    if (hero.hand2 == -1 && hero.hand1 == 0) hero.hand2 = 0;
    // The item back in the backpack and out of the hero's hands land
    // together, or a stop between them would leave it in both.
    tudo::BeginChange();
    WriteItemList(BackpackFile(slot), bag);
    SaveHeroTable(table);
    tudo::CommitChange();
}

}  // namespace menu
