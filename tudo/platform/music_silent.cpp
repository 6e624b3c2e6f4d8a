// The music driver of a game without a synthesiser or a SoundFont: songs
// are taken and stopped as usual, and nothing is heard.
#include <algorithm>

#include "tudo/platform/music_driver.h"

namespace tudo::platform {
namespace {

bool OpenSilence(const std::string&, int) { return true; }
void StartSilence(const uint8_t*, uint32_t) {}
void Nothing() {}
bool SilencePlays() { return false; }
void RenderSilence(float* out, int frames) { std::fill(out, out + 2 * frames, 0.0f); }

}  // namespace

const MusicDriver kSilentMusic = {
    .open = OpenSilence,
    .start = StartSilence,
    .stop = Nothing,
    .allNotesOff = Nothing,
    .playing = SilencePlays,
    .render = RenderSilence,
    .close = Nothing,
};

}  // namespace tudo::platform
