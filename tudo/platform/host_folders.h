// The two folders of an installed game. MORVANE_DATA names the game's data,
// which the game only reads; what it writes (current\, savegame\,
// options.dat) lives in the player's folder $XDG_DATA_HOME/morvane, by
// default ~/.local/share/morvane, which the session's first program makes
// its working folder. Without MORVANE_DATA the game plays in the working
// folder alone, as a game folder built in place does.
#pragma once
#include <string>

namespace tudo::platform {

// The working folder as an absolute path, for messages.
std::string WorkingFolder();

// The data folder as an absolute path, "" when MORVANE_DATA is unset or
// empty. A relative MORVANE_DATA is taken from the working folder.
const std::string& DataFolder();

// The player's folder for the game: "morvane" in XDG_DATA_HOME when that is
// an absolute path (an empty or relative one is ignored, as the XDG rules
// say), else in $HOME/.local/share. "" with the reason when there is no
// home to put it in.
std::string WritableFolder(std::string& why);

// What the program that starts a session does first, when MORVANE_DATA is
// set: it makes the player's folder (and its parents) when missing, puts the
// data's options.dat there when the folder has none (the defaults, which the
// player then changes in the folder's copy), and makes it the working folder,
// which every program it starts inherits. The file names of MORVANE_TRACE,
// MORVANE_SCRIPT, MORVANE_DRIVER, MORVANE_RECORD and MORVANE_SOUNDFONT, and
// MORVANE_DATA itself, are made absolute first, so a relative one still
// names a file of the folder the player started in. Nothing without
// MORVANE_DATA. False with the reason when the data folder is not there or
// the player's folder cannot be made or entered.
bool EnterWritableFolder(std::string& why);

}  // namespace tudo::platform
