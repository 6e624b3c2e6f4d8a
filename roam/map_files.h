// The two files of a map ("map\" + name + ".map", the grid, and ".dat", its
// pictures, music and event tables) and the sprite sets of objects and of
// the party.
#pragma once
#include <string>

#include "roam/roam_state.h"

namespace roam {

// Loads the map named by mainState.mapName: the grid, the data file's
// fields 1..232, the music, the tiles, the pointers and both object sets;
// then leaves "camp" as the mode word. A missing song only leaves the map
// silent; any other missing or damaged file ends the program with a message
// naming it.
void LoadMap();

// The seven pictures "gif\" + name + ".p1" .. ".p7"; the name "1" keeps
// what the pictures hold.
void LoadSpriteSet(const std::string& name, SpriteSet& set);

// The walking set of each party slot, by the character in its pdata file.
void LoadPartySprites();

}  // namespace roam
