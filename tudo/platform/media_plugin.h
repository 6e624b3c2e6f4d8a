// The window and the sound card live in a library of their own,
// libmorvane_host_media.so beside the programs, which is the only part of the
// game linked with SDL and FluidSynth. The program that makes the machine
// loads it when it opens a window; a child, and every headless session,
// never does, so it starts without loading either. The library reaches the
// machine through the program's own exported functions and answers through
// this table.
#pragma once
#include <cstdint>
#include <string>

namespace tudo::platform {

// Raised whenever the table changes, so that a library left over from
// another build is refused rather than called wrongly.
constexpr uint32_t kMediaEntriesVersion = 1;

struct MediaEntries {
    uint32_t version;
    // Opens the window and starts showing the published frame; false with
    // `error` set when no window can open.
    bool (*openWindow)(std::string& error);
    void (*closeWindow)();
    // The sound card and its music driver: silence, with one line on
    // standard error, when there is no card.
    void (*openAudio)();
    void (*closeAudio)();
    void (*showErrorBox)(const std::string& message);
};

}  // namespace tudo::platform

// The one symbol the library exports.
extern "C" const tudo::platform::MediaEntries* MorvaneMediaEntries();
#define MORVANE_MEDIA_ENTRIES_SYMBOL "MorvaneMediaEntries"
#define MORVANE_MEDIA_LIBRARY "libmorvane_host_media.so"
