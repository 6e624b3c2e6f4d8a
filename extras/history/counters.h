// The counters a scene may hold: an innkeeper's, who offers a night's rest
// for money, and a shopkeeper's, who sells wares and buys the party's items
// back for half their price. Both change the story state in memory; the
// scene writes it when it ends.
#pragma once
#include <cstdint>
#include <vector>

#include "extras/history/history_texts.h"
#include "extras/history/scene_book.h"

namespace history {

// A night for `price`: the whole party back to full HP and MP. Returns true
// when the player asked to skip the rest of the scene.
bool RunInn(int32_t price);
// Buying `wares` and selling, at the prices of the book, until the player
// leaves.
void RunShop(const std::vector<int16_t>& wares, const SceneBook& book);

// A window of the counter with the purse above it; waits for the player
// when `wait` is set. True when the player asked to skip.
bool Say(const Window& window, bool wait);

}  // namespace history
