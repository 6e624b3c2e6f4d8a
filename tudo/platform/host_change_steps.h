// What the journal of current\ needs from the host beyond whole-file
// writes: syncing a folder, so that renames in it outlast a power cut, and
// the test hook that stops a program dead in the middle of a change.
#pragma once
#include <string>

namespace tudo::platform {

// Flushes the folder's entries (the names made, renamed and deleted in it)
// to the disk; a folder that cannot be synced is no failure, the files in
// it are synced already.
void SyncHostFolder(const std::string& path);

// One file operation of the game's is done: a file written, renamed or
// deleted, or one taken into a change in memory. With
// MORVANE_KILL_AT_STEP=k in the environment the program kills itself
// (SIGKILL, no clean-up, as a power cut would) right after its k-th one, so
// that a test can stop it at every moment of its way out in turn.
void FileStepDone();

}  // namespace tudo::platform
