// The input script of a test or a recorded session (MORVANE_SCRIPT): one
// event a line, "MS key CODE down|up", "MS mouse X Y BUTTONS", "MS shot
// FILE", "MS stop" or "MS ask"; "#" starts a comment. MS is the machine
// time in milliseconds, with up to three decimals for the microseconds of
// a recording ("1234.567"). The machine applies the events as its time
// passes them. "ask" is a pause point for a script driver (MORVANE_DRIVER,
// driver.h); without one it does nothing. Two lines say how a recorded
// session began and are read when the machine is made: "MS clock US", the
// BIOS clock at machine time 0 in microseconds since midnight, and "MS
// seed N", the seed of every program when MORVANE_SEED does not give one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo::platform {

enum class ScriptKind { Key, Mouse, Shot, Stop, Ask, Clock, Seed };

struct ScriptEvent {
    uint64_t us = 0;
    ScriptKind kind = ScriptKind::Stop;
    int a = 0, b = 0, c = 0;  // key code and down; mouse x, y and buttons
    uint64_t value = 0;       // the clock's start or the seed
    std::string file;         // a shot's file
    int line = 0;             // the line of the script it came from
};

// The events of the script named by MORVANE_SCRIPT in time order (events
// of one time keep their order); none without a script. Failure naming the
// script and the line for a bad line. With `afterLine`, only the events of
// the lines after it (a script driver's additions).
std::vector<ScriptEvent> LoadScript(int afterLine = 0);
// The script's name (MORVANE_SCRIPT), empty without one.
std::string ScriptName();

}  // namespace tudo::platform
