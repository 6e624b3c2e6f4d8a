// Spell effects: the numbered frame files "ani\" + name + "." + k.
#pragma once
#include <cstdint>
#include <string>

namespace fight {

// The frames 1..N that all exist; 0 when the first is missing.
int16_t CountEffectFrames(const std::string& name);
// Plays the frames over the field at (x, y) in field coordinates, `wait`
// retraces each.
void PlayEffect(const std::string& name, int16_t x, int16_t y, uint16_t wait);

}  // namespace fight
