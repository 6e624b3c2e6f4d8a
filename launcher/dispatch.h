// The dispatcher: once a game is started or loaded, the launcher runs the
// program the mode word names, one after another, until the game ends.
#pragma once
#include <string>

namespace launcher {

// The programs the mode words start. Tests put stand-ins here.
struct ChildPrograms {
    std::string explore = "roam";
    std::string battle = "fight";
    std::string story = "history";
    std::string save = "savegame";  // the title's Start and Continue load slots with it
};
extern ChildPrograms childPrograms;

// What ended the loop; each way back goes to the title.
enum class DispatchEnd {
    Quit,          // the word was "quit": stat.dat is deleted
    NoGame,        // current\main.dat or current\stat.dat is gone
    ChildMissing,  // a program could not be started at all
};

DispatchEnd DispatchLoop();

}  // namespace launcher
