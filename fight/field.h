// Drawing the battle field: every frame is built in liveField from the
// clean background and put on the screen in one piece.
#pragma once
#include <cstdint>

namespace fight {

// Pose per enemy position 1..5 (index 0 unused): 0 silhouette, 1 standing,
// 2 and 3 the attack frames.
void DrawEnemies(const int16_t pose[6]);
// Every enemy standing: the redraw after each animation step.
void PlainRedraw();
// The same pose for everyone but `position`, which takes `pose`.
void DrawEnemiesWith(int16_t position, int16_t pose);
void DrawIdleEnemies();
void ShowField();

// The box around a hero's status column (1..5).
void OutlineColumn(int16_t column, uint8_t colour);
// Each hero's column box in the colour of its state; empty slots none.
void FrameHeroStates();
// The panel under the field that the party bar is drawn into.
void DrawStatusPanel();

}  // namespace fight
