#include "tudo/platform/session.h"

#include "tudo/platform/audio.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/folder_lock.h"
#include "tudo/platform/host_folders.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/stop_signals.h"
#include "tudo/platform/window.h"

namespace tudo::platform {

void StartMachine() {
    if (HasMachine()) return;
    M();
    if (!IsCreator()) {
        // A program the session started plays in the session's folder,
        // which its first program holds already.
        LeaveStopSignalsToSession();
        return;
    }
    // An installed game plays in the player's folder; every program of the
    // session inherits it as its working folder, and the lock is on it.
    std::string why;
    if (!EnterWritableFolder(why)) Fail(why);
    // Before the window opens: a second copy of the game on the same folder
    // would write current\ under the first one's feet.
    std::string where;
    if (!LockGameFolder(where))
        Fail("the game is already running in " + where + "; only one copy can play in a folder at a time");
    EndSessionOnStopSignals();
    if (!IsHeadless()) {
        OpenWindow();
        OpenAudio();
    }
}

void StopMachine() {
    if (!HasMachine()) return;
    if (IsCreator() && !IsHeadless()) {
        CloseAudio();
        CloseWindow();
    }
}

}  // namespace tudo::platform
