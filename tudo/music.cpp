#include "tudo/music.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "tudo/files.h"
#include "tudo/picture.h"
#include "tudo/platform/audio.h"
#include "tudo/platform/host_limits.h"
#include "tudo/programs.h"
#include "tudo/skipped_files.h"
#include "tudo/video.h"

namespace tudo {

int16_t musicOn = 0;
std::vector<uint16_t> musicBuffer;
int32_t musicStart = 0;
int32_t musicLength = 0;

namespace {

constexpr int32_t kMaxRead = 65535;  // one read request

bool BlasterSet() {
    const char* blaster = std::getenv("BLASTER");
    return blaster && *blaster;
}

}  // namespace

// Without a sound card there is nothing to play; without the file the
// program goes on in silence.
void LoadMusic(const std::string& fileName) {
    musicOn = 0;
    if (!BlasterSet()) return;
    if (!FileExists(fileName)) {
        ReportSkippedFile(fileName, "is missing", "no music");
        return;
    }
    // A song larger than any the game writes is left out, not given a
    // buffer of half its size.
    if (FileLength(fileName) > platform::ReadLimitOf(fileName)) {
        ReportSkippedFile(fileName, "is larger than any song the game writes", "no music");
        return;
    }
    const int32_t size = FileSize(fileName);
    if (size == 0) {
        ReportSkippedFile(fileName, "is empty", "no music");
        return;
    }
    musicOn = -1;
    musicBuffer.assign(size_t(size / 2 + 1), 0);
    std::ifstream in(HostPath(fileName), std::ios::binary);
    in.read(reinterpret_cast<char*>(musicBuffer.data()), std::min(size, kMaxRead));
    Trace("music load " + fileName);
}

// The driver is stopped and then handed the image from its beginning; it
// keeps a copy, so a later load never pulls the song from under it.
void StartMusic() {
    if (musicOn == 0) return;
    platform::DriverStopMusic();
    platform::DriverStartMusic(reinterpret_cast<const uint8_t*>(musicBuffer.data()), uint32_t(musicBuffer.size() * 2));
    musicStart = BiosTicks();
    Trace("music start");
}

void StopMusic() {
    if (musicOn == 0) return;
    platform::DriverStopMusic();
    Trace("music stop");
}

void SetMusicLength(int32_t ticks) { musicLength = ticks; }

int32_t MusicElapsed() {
    int32_t count = BiosTicks();
    if (musicStart == 0) return 0;
    if (count < musicStart) count += kClockWrapTicks;
    return count - musicStart;
}

void MusicKeepAlive() {
    if (musicOn == 0 || musicLength == 0) return;
    if (MusicElapsed() > musicLength) StartMusic();
}

void MusicOff() { musicOn = 0; }

}  // namespace tudo
