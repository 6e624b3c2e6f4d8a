/*
 * Holds the running scene's state in one global record that the steps change in memory.
 * ReadStoryState must come first; Heroes and Bag then load their files on first use and hand out
 * references to the same copy afterwards. Changed heroes and backpacks need their flag set, or
 * WriteStoryState passes them over, while money, stage and position need none.
 */
#include "extras/history/story_state.h"

#include <cstdio>

#include "menu/formats/backpack.h"
#include "menu/formats/field_reader.h"

namespace history {

StoryState story;

// The members of the party, whatever a damaged main.dat says.
int16_t PartyCount() {
    // The size in the record is left as it is; only the answer is limited, so 0 counts as 1.
    if (story.main.partySize < 1) return 1;
    return story.main.partySize > menu::kPartySlots ? menu::kPartySlots : story.main.partySize;
}

void ReadStoryState() {
    // Clears the read and changed flags too, so nothing of an earlier scene is reused or written.
    story = StoryState{};
    story.main = menu::ReadMainState();
}

void WriteStoryState() {
    for (int16_t slot = 1; slot <= menu::kPartySlots; ++slot)
        if (story.bagChanged[slot]) menu::WriteItemList(menu::BackpackFile(slot), story.bags[slot]);
    if (story.heroesChanged) menu::SaveHeroTable(story.heroes);
    menu::WriteMainState(story.main);
}

menu::HeroTable& Heroes() {
    if (!story.heroesRead) {
        menu::LoadHeroTable(story.heroes);
        story.heroesRead = true;
    }
    return story.heroes;
}

// The slot is used as an index unchecked and must lie in 1 to kPartySlots.
menu::ItemList& Bag(int16_t slot) {
    if (!story.bagRead[slot]) {
        story.bags[slot] = menu::ReadItemList(menu::BackpackFile(slot));
        story.bagRead[slot] = true;
    }
    return story.bags[slot];
}

// Call this only after Bag(slot): marking a backpack that was not read would write an empty list
// over its file.
void BagChanged(int16_t slot) { story.bagChanged[slot] = true; }

void SetStage(int16_t stage) { story.main.storyStage = stage; }

void JoinParty(int16_t slot) {
    const menu::HeroTable& heroes = Heroes();
    // With a party of 2 and slot 4, slots 3 and 4 are tried in turn; if 4 holds no hero, the size
    // stays 3. A slot already in the party changes nothing.
    for (int16_t s = int16_t(PartyCount() + 1); s <= slot; ++s) {
        const int16_t id = heroes.slot[s].charId;
        if (id < 1 || id > 9) {
            std::fprintf(stderr, "history: %s holds no hero (character %d), so nobody joins in slot %d\n",
                         menu::HeroFile(s).c_str(), id, s);
            return;
        }
        story.main.partySize = s;
    }
}

int16_t GiveItem(int16_t id) {
    for (int16_t slot = 1; slot <= PartyCount(); ++slot) {
        menu::ItemList& bag = Bag(slot);
        if (bag.count >= menu::kBackpackPlaces) continue;
        menu::PutInItem(bag, id);
        BagChanged(slot);
        return slot;
    }
    return 0;
}

void GiveMoney(int32_t amount) { story.main.money = menu::AddCapped(story.main.money, amount); }

void MoveParty(const std::string& map, int16_t x, int16_t y) {
    story.main.mapName = menu::PaddedText(map, 8);
    story.main.posX = x;
    story.main.posY = y;
}

void HealParty() {
    menu::HeroTable& heroes = Heroes();
    for (int16_t slot = 1; slot <= PartyCount(); ++slot) {
        menu::HeroRecord& hero = heroes.slot[slot];
        hero.hp = hero.hpMax;
        hero.mp = hero.mpMax;
    }
    // Without this flag the restored values would be lost when the scene ends.
    story.heroesChanged = true;
}

}  // namespace history
