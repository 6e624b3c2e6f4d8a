// The exploration program's command menu: status, items, spells, party
// order and the party store, saving and quitting.
#pragma once

namespace roam {

// Runs until the player cancels it (the party is written), changes the party
// order or answers Quit; the last two set exitReason to -1.
void FieldMenu();

}  // namespace roam
