// What a scene changes in the state files, kept in memory while it plays
// and written when it is over: main.dat always, the hero records and the
// backpacks only when the scene touched them, each file whole.
#pragma once
#include <cstdint>
#include <string>

#include "menu/formats/hero_table.h"
#include "menu/formats/state_files.h"

namespace history {

struct StoryState {
    menu::MainState main;
    menu::HeroTable heroes;
    bool heroesRead = false, heroesChanged = false;
    menu::ItemList bags[menu::kPartySlots + 1];  // 1-based
    bool bagRead[menu::kPartySlots + 1] = {};
    bool bagChanged[menu::kPartySlots + 1] = {};
};

// The state of the running scene.
extern StoryState story;

// Reads main.dat; the other files are read when a step first needs them.
void ReadStoryState();
// Writes the backpacks and hero records that changed, then main.dat.
void WriteStoryState();

menu::HeroTable& Heroes();
menu::ItemList& Bag(int16_t slot);
void BagChanged(int16_t slot);
// partySize, kept to 1..5.
int16_t PartyCount();

void SetStage(int16_t stage);
// The hero waiting in `slot` joins, and so do the slots before it. A slot
// that holds no hero is left out and said so on stderr.
void JoinParty(int16_t slot);
// The first party member (from slot 1) whose backpack has room takes the
// item: that slot, or 0 when every backpack is full.
int16_t GiveItem(int16_t id);
void GiveMoney(int32_t amount);
void MoveParty(const std::string& map, int16_t x, int16_t y);
// Every member of the party, also one who is down, back to full HP and MP.
void HealParty();

}  // namespace history
