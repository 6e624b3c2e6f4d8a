// The chooser of the nine save slots, each shown by its label.
#pragma once
#include <cstdint>

namespace menu {

// The chosen slot 1..9, or 0 when the player cancels. It only reads the
// label files "savegame\1.ide" to "savegame\9.ide"; a slot without one shows
// as "-" and can be chosen all the same.
int16_t ChooseSaveSlot();

}  // namespace menu
