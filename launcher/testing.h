// For the tests only: the launcher's state, where a test puts stand-ins for
// the programs the mode words start (state.childPrograms) and the game's
// own back afterwards (state = LauncherState{}).
#pragma once
#include "launcher/launcher_state.h"
