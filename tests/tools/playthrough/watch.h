// What the recorder and the replay both note at each scene: the programs
// the launcher runs (from the trace) and, at the first ask after a scene
// has ended, what current\main.dat holds. A faithful replay notes the same
// checkpoints as the session that was recorded.
#pragma once
#include <string>
#include <vector>

#include "tests/tools/playthrough/asking.h"
#include "tests/tools/playthrough/world.h"

namespace playthrough {

struct Checkpoint {
    int scene = 0;
    int stage = 0, party = 0;
    Place place;
    std::string next;  // the program the launcher runs after the scene ("" none yet)
    std::string Text() const;  // "scene N stage S party P at MAP X Y then NEXT"
};

struct SceneWatch {
    std::vector<std::string> running;  // the programs running, the innermost last
    int scene = -1;                    // the last scene that started
    bool pending = false;              // a scene ended and no checkpoint was taken since

    void See(const TraceLine& line);
    std::string Program() const { return running.empty() ? "" : running.back(); }
    // At an ask: the checkpoint of the scene that ended, read from the game
    // directory's current\main.dat, when one is due.
    bool Take(const std::string& gameDir, Checkpoint& checkpoint);
};

// The lines of current\NAME, without their line ends.
std::vector<std::string> StateLines(const std::string& gameDir, const std::string& name);

}  // namespace playthrough
