// The recording of a playthrough as a readable text file: comment lines
// with the seed, the route it followed and the checkpoints, then the
// input script as the driver wrote it (MORVANE_SCRIPT reads the comments
// as nothing).
//   # seed 7
//   # route tests/playthrough/route.txt
//   # first part 1234567 boss    (or "hero": the first hero joining after a Continue)
//   # reached the ending
//   # check 48771 scene 0 stage 1 party 1 at vila 50 60 then roam
//   1000 ask
//   ...
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace playthrough {

// A checkpoint and the machine time of the pause that took it.
struct CheckAt {
    uint64_t ms = 0;
    std::string text;
};

struct Recording {
    std::string seed, route;
    uint64_t firstPartMs = 0;  // the first part ends here: the first boss won, saved and continued before
    bool reachedEnd = false;   // the route was played to the ending
    bool firstPartBoss = false;  // the first part ends with the first boss, else with a hero joining
    std::vector<CheckAt> checks;
    std::string script;  // the script lines, as they were played
};

void WriteRecording(const std::string& file, const Recording& recording);
// Fails naming the file when it is missing or holds no seed.
Recording ReadRecording(const std::string& file);

// A copy of the built game to play in: everything but what a player left
// in current\ and the save slots. Returns the folder.
std::filesystem::path MakeScratchGame(const std::filesystem::path& game);

}  // namespace playthrough
