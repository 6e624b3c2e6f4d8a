// Drawing the map: the 270 x 162 view around the party, composed in
// viewBuffer and put on the screen inside its frame.
#pragma once
#include <cstdint>

#include "menu/formats/map_cells.h"
#include "roam/roam_state.h"

namespace roam {

// The party walks by the map's own rule, the one the builder lands exits by.
using menu::IsWalkable;

// One cell character with its top-left corner at buffer pixel (px, py).
void DrawCell(char cell, int16_t px, int16_t py);

// Composes the view and puts it on the screen at the next retrace, which
// is what paces the walking.
void DrawView();

// The view buffer was written other than by DrawView: the next view is
// composed in full.
void ForgetView();

// One party member at relative column cc, row rr (the leader's cell is 5, 5).
void DrawCharacter(int16_t pose, int16_t dx, int16_t dy, int16_t cc, int16_t rr, const SpriteSet& set);

// The border, the three outlines and the view, after a dialog drew over them.
void DrawViewFrame();
void DrawViewOutlines();

}  // namespace roam
