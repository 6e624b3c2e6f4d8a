// Plays a scene's steps in their order: the pages and the gifts are shown,
// the changes made to the story state, the counters opened. Once the player
// skips, nothing more is shown, and every change of the scene is still made.
#pragma once

#include "extras/history/scene_book.h"

namespace history {

// The scene's last step, its next word.
const SceneStep& PlayScene(const Scene& scene, const SceneBook& book);

}  // namespace history
