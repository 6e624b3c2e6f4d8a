// The battle's menus and target pickers. They share one input loop: the
// music kept alive, the pointer drawn, a retrace wait, then the keys.
#pragma once
#include <cstdint>

namespace fight {

// 1 fight, 2 flee; cancelling flees.
int16_t FightOrFlee();
// 1 attack, 2 magic, 3 guard, 0 back to fight or flee.
int16_t ChooseCommand(int16_t hero);
// A fighting enemy's position, or 0.
int16_t PickEnemy();
// A party slot with a hero in it (knocked out or not), or 0.
int16_t PickHero();

// The position under a click on the field, and the status column under a
// click on the panel: both by fifths of the screen.
int16_t PositionFromX(int16_t x);

}  // namespace fight
