// The launcher's state: what its modules share for the run of the program,
// in one record with the values the program starts from.
#pragma once
#include <string>

namespace launcher {

// The programs the mode words start; the title's Start and Continue load
// slots with `save`. Only the tests change them (see launcher/testing.h).
struct ChildPrograms {
    std::string explore = "roam";
    std::string battle = "fight";
    std::string story = "history";
    std::string save = "savegame";
};

struct LauncherState {
    ChildPrograms childPrograms;
};

extern LauncherState state;

}  // namespace launcher
