/*
 * Builds input scripts as timed key lines on a clock in milliseconds that starts at 1000. Press
 * writes a key's down and up lines and moves the shared clock on, so calls follow each other in
 * time; a stop line closes each script.
 */
#include "tests/tools/soak/scripts.h"

namespace soak {
namespace {

constexpr int kEnter = 28, kEscape = 1, kDelete = 83;
constexpr int kArrows[4] = {72, 80, 75, 77};  // up, down, left, right

// afterMs counts from the press, not the release: at 1000 with 40 and 500, the key goes up at 1040
// and the next starts at 1500. It must exceed holdMs to keep the lines in order.
void Press(std::string& script, long& t, int code, int holdMs, int afterMs) {
    script += std::to_string(t) + " key " + std::to_string(code) + " down\n";
    script += std::to_string(t + holdMs) + " key " + std::to_string(code) + " up\n";
    t += afterMs;
}

}  // namespace

std::string WalkScript(std::mt19937& random, int steps) {
    std::string script;
    long t = 1000;
    std::uniform_int_distribution<int> direction(0, 3), chance(1, 12);
    for (int k = 1; k <= steps; ++k) {
        // A step across takes about 420 ms, one up or down about 320.
        Press(script, t, kArrows[direction(random)], 40, 500);
        if (chance(random) == 1) Press(script, t, kDelete, 100, 400);
        if (k % 6 == 0) {
            Press(script, t, kEnter, 100, 400);
            Press(script, t, kEscape, 100, 400);
        }
    }
    return script + std::to_string(t + 2000) + " stop\n";
}

std::string BattleScript(int heroes, bool boss) {
    std::string script;
    long t = 1000;
    // Three heroes in a plain battle get 60 * 4 = 240 presses, against a boss 1200.
    const int presses = (boss ? 300 : 60) * (heroes + 1);
    for (int k = 0; k < presses; ++k) Press(script, t, kEnter, 300, 1000);
    return script + std::to_string(t + 5000) + " stop\n";
}

std::string SceneScript() {
    std::string script;
    long t = 1000;
    for (int k = 0; k < 150; ++k) Press(script, t, k % 2 ? kEscape : kEnter, 150, 500);
    return script + std::to_string(t + 2000) + " stop\n";
}

}  // namespace soak
