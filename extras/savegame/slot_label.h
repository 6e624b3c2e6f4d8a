// The label file of a save slot, "savegame\" + n + ".ide". The slot chooser
// shows its first value, which ends at the first comma.
#pragma once
#include <ctime>
#include <string>

namespace savegame {

// "Ryahn L5 vila 01/05 14:03": the leader, the leader's level, the map and
// the day and time of the save, from the state in current\. At most 29
// characters, the width of the slot chooser; the time goes first.
std::string SlotLabel(int slot, std::time_t when);
// The whole label file: the label, then the full date and time.
std::string LabelFileText(int slot, std::time_t when);

}  // namespace savegame
