/*
 * Shows one member's backpack and carries out at most one action on one item per call. ItemScreen
 * gets the place from the list menu and the action from the small menu, then passes slot, place
 * and id to the helper for that action. A refusal or a cancelled question returns before the
 * backpack file is touched. The list read at the start is not refreshed afterwards, so the screen
 * has to be opened again to show the change.
 */
#include "menu/item_screen.h"

#include <string>

#include "menu/formats/backpack.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/equipment.h"
#include "menu/item_pictures.h"
#include "menu/map_actions.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/options.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "menu/widget_state.h"
#include "menu/windows.h"
#include "tudo/journal.h"

namespace menu {

namespace {

// Both tables below fill these fields by position, and all have the same type, so a swapped pair
// of texts would still compile.
struct ItemTexts {
    const char* unequip;
    const char* use;
    const char* equip;
    const char* give;
    const char* drop;
    const char* dropLine1;
    const char* dropLine2;
    const char* noRoom;
};

constexpr ItemTexts kPortuguese = {"(Desequipar)", "Usa",          "Equipa",
                                   "Passa",        "Joga",         " Jogar item.",
                                   "Voc^e tem certeza?", " N~ao h'a espa,co na mochila."};
constexpr ItemTexts kEnglish = {"(Unequip)", "Use",           "Equip", "Give", "Drop", " Drop item.",
                                "Are you sure?", " No room in backpack."};

// Language 0 is English; any other value gives Portuguese.
const ItemTexts& Texts() { return ReadLanguage() != 0 ? kPortuguese : kEnglish; }

// ShowMessage moves its argument along the chain of messages; this copy lets callers pass a plain
// number such as 4.
void Show(int16_t message) { ShowMessage(message); }

void DrawBackpack(const ItemList& bag) {
    LabelBox(200, 0, "Item");
    FillBox(181, 16, 198, 99, kWindowFill);
    OutlineBox(179, 15, 200, 100, kOuterOutline);
    OutlineBox(180, 16, 199, 99, kInnerOutline);
    // Picture p lies at y = 10 * p + 8, the height at which the list menu writes entry p: 18 for
    // the first, 88 for the eighth.
    for (int16_t p = 1; p <= 8; ++p) PutItemPicture(182, int16_t(10 * p + 8), BackpackPictureFile(bag.place[p]));
}

// A chest in front takes the item without a question; otherwise the player
// confirms throwing it away.
void DropItem(int16_t slot, int16_t place, int16_t id) {
    if (ItemDroppable(id) == 0) return Show(4);
    // Starts at 0 so that a chest handler that leaves it alone counts as not having taken the
    // item.
    int16_t stored = 0;
    state.mapActions.storeInChest(id, stored);
    if (stored == 0) {
        MessageWindow("", Texts().dropLine1, Texts().dropLine2, "");
        // Cancelling gives 0 and counts as a no, like 2.
        if (AskYesNo() != 1) return;
    }
    TakeFromBackpack(slot, place);
}

void GiveItem(int16_t slot, int16_t place, int16_t id, const HeroTable& table) {
    int16_t receiver = ChoosePartyMember(120, 38, table);
    if (receiver == 0) return;
    // Giving an item to its own holder needs no free place, because the item leaves the backpack
    // before it is added again. That makes the order of the two calls below matter when the
    // backpack is full.
    if (receiver != slot && ReadBagEntry(0, receiver) >= kBackpackPlaces) {
        MessageWindow("", Texts().noRoom, "", "");
        WaitRelease();
        WaitConfirm();
        return;
    }
    TakeFromBackpack(slot, place);
    AddToBackpack(receiver, id);
}

void EquipFromBackpack(int16_t slot, int16_t place, int16_t id, HeroTable& table) {
    // 0 means the hero's record in the table has taken the item; any other value is the number of
    // the message that explains the refusal.
    int16_t refusal = EquipItem(table.slot[slot], id);
    if (refusal != 0) return Show(refusal);
    // Out of the backpack and into the hero's hands together: a stop
    // between the two would lose the item.
    tudo::BeginChange();
    TakeFromBackpack(slot, place);
    // The table is written here at once, because the backpack file no longer holds the item.
    SaveHeroTable(table);
    tudo::CommitChange();
}

}  // namespace

void ItemScreen(int16_t slot, HeroTable& table) {
    ItemList bag = ReadItemList(BackpackFile(slot));
    DrawBackpack(bag);
    int16_t place = ListMenu(9, ItemName(bag.place[1]), ItemName(bag.place[2]), ItemName(bag.place[3]),
                             ItemName(bag.place[4]), ItemName(bag.place[5]), ItemName(bag.place[6]),
                             ItemName(bag.place[7]), ItemName(bag.place[8]), Texts().unequip);
    if (place == 0) return;
    // Entry 9 is the unequip line below the eight places, not a place of the backpack.
    if (place == 9) return WeaponsList(slot, table);
    int16_t id = ReadBagEntry(place, slot);
    // Empty places can be chosen in the list too, and end the screen without an action.
    if (id == 0) return;

    bool equipment = ItemKind(id) != 0;
    // Entry 1 is worded by the kind of item, but its number stays 1; the kind is tested again
    // below to tell equipping from using.
    int16_t action = SmallMenu(3, 132, 15, equipment ? Texts().equip : Texts().use, Texts().give, Texts().drop, "", "");
    if (action == 3) return DropItem(slot, place, id);
    if (action == 2) return GiveItem(slot, place, id, table);
    if (action != 1) return;
    if (equipment) return EquipFromBackpack(slot, place, id, table);
    // A used item is gone whether or not it does anything.
    TakeFromBackpack(slot, place);
    // Comes last, with the item already taken out, because the effect of a travel item ends the
    // program.
    state.mapActions.useItem(id, slot);
}

}  // namespace menu
