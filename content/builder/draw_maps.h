// Pictures of the built maps for the people who write them: every map of a
// game directory drawn whole with its own tiles and objects, its events
// outlined, and a list of the events beside it.
#pragma once
#include <filesystem>

#include "content/builder/source_file.h"

namespace mkgame {

// For each "map\NAME.map" of paths.game: NAME.png (the 100 x 100 cells,
// 24 x 16 pixels each, drawn as exploration draws them) and NAME.txt (the
// colours of the outlines and every event with its cell), in `pictures`.
void DrawMaps(const BuildPaths& paths, const std::filesystem::path& pictures);

}  // namespace mkgame
