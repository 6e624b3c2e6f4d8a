// What each program using the widgets sets in them once at its start, in
// one record with the values they start from.
#pragma once

#include "menu/map_actions.h"

namespace menu {

struct WidgetState {
    // The launcher's copy of the widgets leaves the music alone (the title
    // plays its own) and its WaitConfirm skips the clock tick; the launcher
    // sets this at its start.
    bool launcherWidgets = false;
    // The exploration program points these at its map events before it
    // opens the item screen.
    MapActions mapActions;
};

extern WidgetState state;

}  // namespace menu
