// The launcher's state: what its modules share for the run of the program,
// in one record with the values the program starts from.
#pragma once
#include <cstdint>
#include <string>

namespace launcher {

// The programs the mode words start; the title's Start and Continue load
// slots with `save`. Only the tests change them (see launcher/testing.h).
struct ChildPrograms {
    std::string explore = "roam";
    std::string battle = "fight";
    std::string story = "history";
    std::string save = "savegame";
    std::string setup = "setup";
};

// What the title remembers between its visits; a "quit" from a game puts
// it back to a fresh record.
struct TitleState {
    int16_t titlePicIndex = 0;  // picks the next title picture
    int16_t titleIdle = 0;      // turns of the idle wait, 0..201, over all visits
};

struct LauncherState {
    ChildPrograms childPrograms;
    TitleState title;
};

extern LauncherState state;

}  // namespace launcher
