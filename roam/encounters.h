// Random battles on the map.
#pragma once
#include <cstdint>

namespace roam {

// A whole number in 1..encounterRange after a step that moved, else 0; the
// range shrinks by 3 after each roll while it is above 10.
int16_t RollEncounter();

}  // namespace roam
