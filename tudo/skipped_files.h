// Files the game can do without: a song, a sound, an animation, the frames
// of an effect, a battle background with a stand-in. When one is missing or
// unusable the program goes on; the player is told once on standard error,
// and the trace says so every time.
#pragma once
#include <string>

namespace tudo {

// "roam: midi\vila.mid is missing; the map plays without music".
void ReportSkippedFile(const std::string& fileName, const std::string& problem, const std::string& outcome);

}  // namespace tudo
