/*
 * Plays a spell effect from numbered image files, drawing each frame into the live field, showing
 * it, and rebuilding the field before the next.
 */
#include "fight/effects.h"

#include "fight/battle.h"
#include "fight/field.h"
#include "tudo/files.h"
#include "tudo/music.h"
#include "tudo/programs.h"
#include "tudo/skipped_files.h"
#include "tudo/video.h"

namespace fight {

namespace {

std::string FrameFile(const std::string& name, int16_t k) { return "ani\\" + name + "." + std::to_string(k); }

}  // namespace

int16_t CountEffectFrames(const std::string& name) {
    // Counting stops at the first gap: with files 1, 2 and 4 the answer is 2.
    int16_t n = 0;
    while (tudo::FileExists(FrameFile(name, int16_t(n + 1)))) ++n;
    return n;
}

void PlayEffect(const std::string& name, int16_t x, int16_t y, uint16_t wait) {
    const int16_t frames = CountEffectFrames(name);
    tudo::Trace("effect " + name + " " + std::to_string(frames) + " frames");
    // A missing effect is reported and the loop does not run, so the battle goes on.
    if (frames == 0) tudo::ReportSkippedFile(FrameFile(name, 1), "is missing", "the effect is left out");
    tudo::Picture frame(tudo::Picture::WordsFor(64, 75));
    for (int16_t k = 1; k <= frames; ++k) {
        tudo::LoadImage(FrameFile(name, k), frame);
        tudo::MaskedPut(x, y, frame, state.liveField);
        ShowField();
        tudo::WaitRetrace(wait);
        tudo::MusicKeepAlive();
        PlainRedraw();
    }
    PlainRedraw();
    ShowField();
}

}  // namespace fight
