// The dispatcher: once a game is started or loaded, the launcher runs the
// program the mode word names, one after another, until the game ends.
#pragma once
#include <string>
#include <vector>

#include "tudo/programs.h"

namespace launcher {

// What ended the loop.
enum class DispatchEnd {
    Quit,          // the word was "quit": stat.dat is deleted
    NoGame,        // current\main.dat or current\stat.dat is gone
    ChildMissing,  // a program could not be started at all
    ChildFailed,   // a program ended with an error status or by a signal
};

struct DispatchResult {
    DispatchEnd end = DispatchEnd::NoGame;
    std::string program;  // the program that failed or could not start
    tudo::ChildEnd child;  // how it ended
    bool Failed() const { return end == DispatchEnd::ChildMissing || end == DispatchEnd::ChildFailed; }
};

// Runs programs until the game leaves the loop. A program that fails stops
// the loop at once, with its message and a line saying which program failed
// and how on standard error, and every file of current\ and savegame\ left
// as the program left it: nothing of the player's game is lost, and the
// program is not started again and again.
DispatchResult DispatchLoop();

// Runs one program for the title (a slot's load, the setup) and tells a
// failure as the loop tells one; true when it ended well.
bool RunForTitle(const std::vector<std::string>& args, const char* what, DispatchResult& failure);

}  // namespace launcher
