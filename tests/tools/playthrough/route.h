// The route of a playthrough: the story's goals in the order a player
// meets them, one a line ("#" starts a comment):
//   start                      the title's Start: a new game and its opening
//   continue SLOT              the title's Continue with the game of a slot
//   walk MAP X Y               walk until the leader stands on the cell
//   scene N MAP X Y            walk onto the story cell; scene N must follow
//   boss N                     the boss battle the scene before called, won
//   look MAP X Y               face the cell (a sign, a person, a chest) from
//                              beside it, press the action key, read it all
//   inn MAP X Y                walk onto an inn's counter cell, rest a night
//   buy MAP X Y ITEM:SLOT ...  a shop's counter: buy each item for that slot
//   rest MAP X Y               from now on, a party under half its HP after a
//                              battle first rests at this inn (MAP X Y its counter)
//   detours N                  from now on at most N trips back to that inn on
//                              the way to one goal (PLAYTHROUGH_DETOURS overrides)
//   train LEVEL MAP X1 Y1 X2 Y2  walk between the two cells until every
//                              hero of the party reaches LEVEL
//   refresh                    every hero short of HP drinks potions, short of
//                              MP tonics, from their own backpacks
//   save SLOT                  the field menu's System, Save, into the slot
//   quit                       the field menu's System, Quit: to the title
//   end                        the last scene's "quit": back at the title
#pragma once
#include <string>
#include <vector>

#include "tests/tools/playthrough/world.h"

namespace playthrough {

struct Purchase {
    int item = 0, slot = 1;
};

struct Goal {
    std::string kind;
    Place place, other;
    int number = 0;  // the scene, boss, slot or level
    std::vector<Purchase> purchases;
    int line = 0;
    std::string text;  // the route's line, for messages
};

// Every goal of the route file; a line that is not a goal fails naming the
// file and the line.
std::vector<Goal> ReadRoute(const std::string& file);

}  // namespace playthrough
