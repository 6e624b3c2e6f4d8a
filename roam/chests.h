// Chests: "current\chest.dat" holds the content of chests 1..100 of the
// whole game (0 emptied, n > 0 item n, n < 0 that much money), read and
// written whole at every use; each map's chestSpots say where they stand.
#pragma once
#include <cstdint>
#include <string>

namespace roam {

constexpr const char* kChestFile = "current\\chest.dat";
constexpr int16_t kChests = 100;

// Chests 1..100 (index 0 unused).
struct ChestContents {
    int32_t content[kChests + 1] = {};
};

ChestContents ReadChestContents();
void WriteChestContents(const ChestContents& chests);

// Takes the content of chest c: an item into slot 1's backpack, or money.
void OpenChest(int16_t c);

// Adds to the purse (capped) and writes the main state.
void AddMoney(int32_t amount);

// Makes the chest cells of the map show full or empty as chest.dat says.
void SyncChestTiles();

// The first line of the found-item, found-money and full-backpack windows.
std::string FoundItemLine(const std::string& itemName, int16_t language);
std::string FoundMoneyLine(int32_t amount, int16_t language);
std::string BackpackFullLine(int16_t language);

}  // namespace roam
