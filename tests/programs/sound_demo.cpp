// Plays a sample and a song through the session's sound card and MIDI
// driver for a while, the way a menu does: the song is kept alive, and the
// sample is played again every two seconds. With a second song, that one
// takes over half way through.
//   sound_demo SAMPLE RATE SONG LENGTH SECONDS [SONG2]
#include <cstdlib>
#include <string>

#include "tudo/music.h"
#include "tudo/programs.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace {

int DemoMain(int argc, char** argv) {
    if (argc != 6 && argc != 7) return 2;
    const std::string sample = argv[1], song = argv[3];
    const int32_t rate = std::atoi(argv[2]), length = std::atoi(argv[4]);
    const int ticks = int(std::atof(argv[5]) * 18.2065);
    tudo::InitSound();
    tudo::LoadMusic(song);
    tudo::SetMusicLength(length);
    tudo::StartMusic();
    for (int tick = 0; tick < ticks; ++tick) {
        if (tick % 36 == 0) tudo::PlaySample(sample, rate);
        if (argc == 7 && tick == ticks / 2) {
            tudo::StopMusic();
            tudo::LoadMusic(argv[6]);
            tudo::StartMusic();
        }
        tudo::MusicKeepAlive();
        tudo::DelayTicks(0);
    }
    tudo::StopMusic();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("sound_demo", argc, argv, DemoMain); }
