/*
 * Moves treasure from the chest file into the backpack file or the party's purse, and matches the
 * map's chest letters to that file. OpenChest reads the whole chest table, lets the sign of one
 * entry choose between item and money, and writes the table back with that entry at 0. The chest
 * and whatever receives its content are written between BeginChange and CommitChange, so the two
 * agree on disk. The purse lives in the shared main state, which AddMoney updates and writes.
 */
#include "roam/chests.h"

#include <cstdint>

#include "menu/chest_view.h"
#include "menu/formats/backpack.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/field_reader.h"
#include "menu/item_pictures.h"
#include "menu/messages.h"
#include "menu/formats/options.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/sound.h"

namespace roam {

namespace {

void ShowFoundItem(int32_t item) {
    menu::OpenMessageWindow();
    tudo::PlaySample("voc\\click.voc", 11000);
    menu::MessageWindow("", FoundItemLine(menu::ItemName(int16_t(item)), menu::ReadLanguage()), "", "");
    menu::PutFoundItem(menu::BackpackPictureFile(int16_t(item)));
    // The key or button that opened the chest may still be down; without this wait, WaitConfirm
    // would take it as the answer and close the window at once.
    menu::WaitRelease();
    menu::WaitConfirm();
}

}  // namespace

// An item goes into a backpack place of 16 bits, and the money of a chest
// is added to a purse that never holds more than kMaxMoney; anything else
// would be cut to another item or overflow on the way.
ChestContents ReadChestContents() {
    menu::FieldReader in = menu::OpenFieldFile(kChestFile);
    ChestContents chests;
    for (int16_t n = 1; n <= kChests; ++n) {
        const int32_t v = menu::ReadLongField(in);
        // Read as 32 bits so that the check sees the full value: 40000 cut to 16 bits would turn
        // into item -25536.
        if (v > INT16_MAX || v < -menu::kMaxMoney)
            tudo::Fatal(std::string(kChestFile) + ": chest " + std::to_string(n) + " holds " + std::to_string(v) +
                        ", neither an item nor an amount of money");
        chests.content[n] = v;
    }
    return chests;
}

void WriteChestContents(const ChestContents& chests) {
    std::string text;
    // Writes one line per chest from 1 to 100, the order in which ReadChestContents numbers them;
    // index 0 is left out.
    for (int16_t n = 1; n <= kChests; ++n) text += menu::NumberLine(chests.content[n]);
    tudo::WriteFileText(kChestFile, text);
}

std::string FoundItemLine(const std::string& itemName, int16_t language) {
    return language != 0 ? " Voc^e achou " + itemName + "." : " You found " + itemName + ".";
}

std::string FoundMoneyLine(int32_t amount, int16_t language) {
    return language != 0 ? " Voc^e achou $" + std::to_string(amount) + "."
                         : " You found $ " + std::to_string(amount) + ".";
}

std::string BackpackFullLine(int16_t language) {
    return language != 0 ? " Mas sua mochila est'a cheia." : " But your backpack is full.";
}

// An item is shown before the backpack is checked, so the player learns what is inside even with
// no place for it; in that case nothing is written and the item stays in the chest.
void OpenChest(int16_t c) {
    // The number comes from the map's data file, which its loader checks.
    if (c < 1 || c > kChests)
        tudo::Fatal("map\\" + menu::StripTrailingBlanks(state.loadedMap) + ".dat: chest " + std::to_string(c) +
                    " is not 1..100");
    ChestContents chests = ReadChestContents();
    menu::ItemList backpack = menu::ReadItemList(menu::BackpackFile(1));
    const int32_t v = chests.content[c];
    if (v == 0) {
        int16_t message = 2;
        menu::ShowMessage(message);
        return;
    }
    if (v > 0) {
        ShowFoundItem(v);
        // Guarantees a free place before PutInItem is called.
        if (backpack.count < menu::kBackpackPlaces) {
            menu::PutInItem(backpack, int16_t(v));
            chests.content[c] = 0;
            // The item leaves the chest and reaches the backpack together.
            tudo::BeginChange();
            menu::WriteItemList(menu::BackpackFile(1), backpack);
            WriteChestContents(chests);
            tudo::CommitChange();
        } else {
            tudo::PlaySample("voc\\click.voc", 11000);
            menu::MessageWindow("", BackpackFullLine(menu::ReadLanguage()), "", "");
            menu::WaitRelease();
            menu::WaitConfirm();
        }
        DrawViewFrame();
        return;
    }
    menu::OpenMessageWindow();
    tudo::PlaySample("voc\\click.voc", 11000);
    // Money is stored negative, so -250 shows and adds 250. The lower limit in ReadChestContents
    // means that the negation cannot overflow.
    menu::MessageWindow("", FoundMoneyLine(-v, menu::ReadLanguage()), "", "");
    tudo::BeginChange();
    // AddMoney writes the main state, so it belongs inside this change; apart from it, the money
    // could be saved while the chest still held it.
    AddMoney(-v);
    chests.content[c] = 0;
    WriteChestContents(chests);
    // Committed before the player is asked to confirm, so no change stays open while the window
    // waits.
    tudo::CommitChange();
    menu::WaitRelease();
    menu::WaitConfirm();
    DrawViewFrame();
}

void AddMoney(int32_t amount) {
    state.mainState.money = menu::AddCapped(state.mainState.money, amount);
    // Writes the whole main state, so other changes already made to it in memory are saved along
    // with the money.
    menu::WriteMainState(state.mainState);
}

void SyncChestTiles() {
    const ChestContents chests = ReadChestContents();
    for (int k = 1; k <= 5; ++k) {
        const ChestSpot& spot = state.chestSpots[k];
        // Skips unused records, whose chest number is 0, before either the map or the content
        // table is indexed.
        if (!OnMap(spot.x, spot.y) || spot.chest < 1 || spot.chest > kChests) continue;
        char& cell = Cell(spot.x, spot.y);
        // Fixed before the letters change, so the four tests cannot undo each other. Case is kept:
        // an emptied 'E' becomes 'F', and a cell with another letter is left alone.
        const bool empty = chests.content[spot.chest] == 0;
        if (empty && cell == 'e') cell = 'f';
        if (empty && cell == 'E') cell = 'F';
        if (!empty && cell == 'f') cell = 'e';
        if (!empty && cell == 'F') cell = 'E';
    }
}

}  // namespace roam
