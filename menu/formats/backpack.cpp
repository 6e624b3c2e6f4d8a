#include "menu/formats/backpack.h"

namespace menu {

// Lists read from the files are checked when they are read; these guards
// keep a list built wrong in memory inside its eight places.
void TakeOutItem(ItemList& bag, int16_t place) {
    if (place < 1 || place > bag.count || bag.count > kBackpackPlaces) return;
    for (int16_t p = place; p < kBackpackPlaces; ++p) bag.place[p] = bag.place[p + 1];
    bag.place[kBackpackPlaces] = 0;
    --bag.count;
}

void PutInItem(ItemList& bag, int16_t id) {
    if (bag.count < 0 || bag.count >= kBackpackPlaces) return;
    ++bag.count;
    bag.place[bag.count] = id;
}

void TakeFromBackpack(int16_t slot, int16_t place) {
    ItemList bag = ReadItemList(BackpackFile(slot));
    TakeOutItem(bag, place);
    WriteItemList(BackpackFile(slot), bag);
}

void AddToBackpack(int16_t slot, int16_t id) {
    ItemList bag = ReadItemList(BackpackFile(slot));
    PutInItem(bag, id);
    WriteItemList(BackpackFile(slot), bag);
}

}  // namespace menu
