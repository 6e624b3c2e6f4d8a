// The measurements made on whole sessions of the real programs: replays of
// the recorded playthrough, in window mode under Xvfb and headless.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace bench {

struct Paths {
    std::string source;  // the source tree (the recording)
    std::string build;   // build-bench: bin/ and game/
    std::string work;    // build-bench/bench-work: copies of the game directory
    std::string soundFont;
};

struct SessionFigures {
    std::vector<double> menuIdle, townIdle, battleIdle, battleMusic;  // % of a core
    std::vector<double> roamToFightMs;                                // up to the first frame published
    std::map<std::string, long> peakKb;                               // the largest of each program
    // The creator in window mode: it opens the sound card, and with it
    // FluidSynth and the SoundFont, whether the music is on or off.
    long peakMainWindowKb = 0;
};

// Plays the window-mode sessions (`count`, the last `musicCount` with the
// music on) and collects their figures.
SessionFigures WindowSessions(const Paths& paths, int count, int musicCount);

// What tools/profile plays headless: FOLDER/game, the game with the save the
// window sessions continue, and FOLDER/script.txt, their replay without the
// idle holds, from the title through the walk in the town and the first
// battle to its end.
void WriteProfilePlan(const Paths& paths, const std::string& folder);

// Machine time ÷ wall time of headless replays, and the programs' peaks.
std::vector<double> HeadlessSpeed(const Paths& paths, int runs, std::map<std::string, long>& peakKb);

}  // namespace bench
