#include "tudo/platform/session.h"

#include "tudo/platform/audio.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/window.h"

namespace tudo::platform {

void StartMachine() {
    if (HasMachine()) return;
    M();
    if (IsCreator() && !IsHeadless()) {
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
