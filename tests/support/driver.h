// The script driver: plays one of the game's programs headless and reacts
// to what happens, while everything it sends is written to an ordinary
// input script that replays the same session without it (MORVANE_SCRIPT
// and MORVANE_SEED alone).
//
// The protocol. The session's folder holds two FIFOs made here, "ask"
// (game to driver) and "answer" (driver to game), named to the game by
// MORVANE_DRIVER. When the game's machine applies a script line "MS ask"
// at machine time T it writes "ask T\n" (T in ms, the trace's stamp) on
// ask and waits for the line "go\n" on answer; then it reads the script
// again and goes on from where it stood. What the driver appends must lie
// at or after T: an earlier event ends the game with a failure naming the
// script and its line. A driver that goes away (end of file on answer)
// ends the game with "the script driver went away", never a wait. Every
// program of the session does the same: a child that starts later reads
// the script as it is then, and a parent reads it again once a child has
// let the driver grow it. Without MORVANE_DRIVER "ask" does nothing.
//
// The trace (MORVANE_TRACE) is complete up to the ask when the driver
// reads it. Lines meant for drivers, "MS WHAT ...":
//   battle choice            the fight-or-flee box opens (a line added to
//                            the agreed set: a driver cannot know otherwise
//                            when the box waits for it)
//   battle command SLOT heroes HP/MAXHP/MP/MAXMP x5 enemies HP x5
//       the command box opens for the hero of party slot SLOT; one group
//       per party slot in slot order (0/0/0/0: empty), enemy positions
//       1..5 (0: down or absent)
//   battle levelup SLOT      the level-up screens of that slot begin
//   battle end won|lost|fled
//   roam at MAP X Y FACING   roam waits for input, the party standing
//                            (once, and again after a step or a dialog)
//   roam message N           a message window opens in roam
//   roam chest N             chest N is opened in roam
//   history scene N          the story program starts scene N
//   history page             a page or a gift waits for its confirmation
//   history ask              a yes/no box waits (an inn's night, a purchase)
//   history shop             a shop's Buy / Sell / Leave menu waits
//   history list N           a shop's list of N entries waits
//   history member           a shop asks whose backpack takes the item
//   title wait               the title picture waits for a key
//   title menu               the title's menu waits
//   title slots              Continue's slot chooser waits
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct TraceLine {
    long ms = 0;
    std::string text;  // the line after its time stamp
};

// One ask: what happened since the last one, and what the driver adds.
struct DriverTurn {
    long askMs = 0;
    std::vector<TraceLine> lines;  // trace lines new since the last ask

    // Filled by the driver's callback; appended to the script before "go".
    // Times in machine ms, at or after askMs.
    std::string added;
    // Going away without an answer, as a driver that dies does.
    bool leave = false;

    DriverTurn& Line(long at, const std::string& event);
    // The key held from `at` for `holdMs`.
    DriverTurn& Press(int code, long at, int holdMs);
    DriverTurn& Mouse(long at, int x, int y, int buttons = 0);
    DriverTurn& Shot(long at, const std::string& file);
    DriverTurn& Stop(long at);
    // The next pause point.
    DriverTurn& Ask(long at);
};

struct DriverRun {
    std::string program;            // the program's path
    std::vector<std::string> args;  // args[0] is its name
    // MORVANE_GAME and the like; MORVANE_SCRIPT, MORVANE_TRACE,
    // MORVANE_SEED and MORVANE_DRIVER are set here, MORVANE_VIDEO is
    // "headless" unless given, the rest of the session's variables unset.
    std::vector<std::pair<std::string, std::string>> env;
    std::string workDir;  // the program's working directory
    // The session's folder (made if missing): script.txt (the recording),
    // trace.txt, errors.txt (the program's standard error) and the FIFOs.
    std::string folder;
    std::string script;  // the script's first lines, usually ending in an ask
    unsigned seed = 1;
};

struct DriverResult {
    int status = -1;               // exit status, or 128 + signal; -1 if it never ran
    std::vector<TraceLine> rest;   // trace lines after the last ask
    std::string errors;            // what the program wrote to standard error
    std::string why;               // why it never ran
};

// Runs the program and calls `onAsk` at every ask until the program ends.
DriverResult Drive(const DriverRun& run, const std::function<void(DriverTurn&)>& onAsk);

std::string ScriptPath(const DriverRun& run);
std::string TracePath(const DriverRun& run);

// A "battle command" line read back; false for any other line. Arrays are
// 1-based (party slots, enemy positions).
struct BattleCommand {
    int slot = 0;
    int hp[6] = {}, hpMax[6] = {}, mp[6] = {}, mpMax[6] = {};
    int enemyHp[6] = {};
};
bool ReadBattleCommand(const std::string& text, BattleCommand& out);

}  // namespace testing_support
