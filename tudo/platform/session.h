// A program's part in the play session: it starts on the session's machine
// and, when it is the program that made the machine in window mode, opens
// the window and the sound card for every program that follows.
#pragma once

namespace tudo::platform {

// Attaches to the session's machine or makes it (machine.h). The maker
// enters the player's folder of an installed game (host_folders.h), locks
// the game folder (folder_lock.h; a failure when another session
// holds it), ends the session on a stop signal (stop_signals.h) and, in
// window mode, opens the window and the sound card. Nothing when this
// process has its machine already.
void StartMachine();
// The maker closes the sound card and the window.
void StopMachine();

}  // namespace tudo::platform
