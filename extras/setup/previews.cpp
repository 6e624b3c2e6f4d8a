#include "extras/setup/previews.h"

#include <cstdint>

#include "menu/waits.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace setup {
namespace {

constexpr uint16_t kMusicPreviewTicks = 55;  // about three seconds of the clock

}  // namespace

void PlayTestSample() {
    tudo::InitSound();
    tudo::PlaySample("voc\\ta.voc", 11025);
}

// Without a sound card or the song file there is nothing to listen to, so
// the screen does not wait either.
void PlayTestMusic() {
    tudo::LoadMusic("midi\\mvintro.mid");
    if (tudo::musicOn == 0) return;
    tudo::StartMusic();
    tudo::InstallKeyboard();
    const uint16_t start = tudo::BiosTicks();
    while (uint16_t(tudo::BiosTicks() - start) < kMusicPreviewTicks && !menu::AnyConfirm()) tudo::WaitNextRetrace();
    menu::WaitRelease();
    tudo::RemoveKeyboard();
    tudo::StopMusic();
}

}  // namespace setup
