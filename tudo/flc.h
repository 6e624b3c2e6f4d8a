// Full-screen FLI/FLC animations.
#pragma once
#include <cstdint>
#include <string>

namespace tudo {

// Plays a 320 x 200 animation from its first frame to its closing ring
// frame, at the speed its header gives. With `interruptible` nonzero a typed
// key ends it (and is taken from the buffer). A missing file, or one of
// another kind or size, shows nothing.
void PlayFlc(const std::string& fileName, int16_t interruptible);

}  // namespace tudo
