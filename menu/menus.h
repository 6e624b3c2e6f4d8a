// The three menus: the small menu its caller places, the list menu at the
// right and the yes/no box. Each returns the chosen entry, or 0 when the
// player cancels.
#pragma once
#include <cstdint>
#include <string>

#include "menu/formats/hero_table.h"

namespace menu {

// `count` entries (1..5) with the frame's top-left corner at (x, y).
int16_t SmallMenu(int16_t count, int16_t x, int16_t y, const std::string& entry1, const std::string& entry2,
                  const std::string& entry3, const std::string& entry4, const std::string& entry5);

// `count` entries (1..9) at the right of the screen.
int16_t ListMenu(int16_t count, const std::string& entry1, const std::string& entry2, const std::string& entry3,
                 const std::string& entry4, const std::string& entry5, const std::string& entry6,
                 const std::string& entry7, const std::string& entry8, const std::string& entry9);

// 1 yes, 2 no, 0 cancelled; the caller shows the question first.
int16_t AskYesNo();

// The party by name in a small menu at (x, y), one entry per member: the
// chosen slot, or 0 when the player cancels.
int16_t ChoosePartyMember(int16_t x, int16_t y, const HeroTable& table);

}  // namespace menu
