// The window and sound library's table: the same calls the programs made
// when this code was linked into them, with a failure to open the window
// handed back as text, so that no exception crosses the library's edge.
#include "tudo/platform/audio.h"
#include "tudo/platform/error_box.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/media_plugin.h"
#include "tudo/platform/window.h"

namespace tudo::platform {
namespace {

bool EntryOpenWindow(std::string& error) {
    try {
        OpenWindow();
        return true;
    } catch (const Failure& f) {
        error = f.what();
        return false;
    }
}

void EntryShowErrorBox(const std::string& message) { ShowErrorBox(message); }

const MediaEntries kEntries = {kMediaEntriesVersion, EntryOpenWindow, CloseWindow, OpenAudio, CloseAudio,
                               EntryShowErrorBox};

}  // namespace
}  // namespace tudo::platform

extern "C" __attribute__((visibility("default"))) const tudo::platform::MediaEntries* MorvaneMediaEntries() {
    return &tudo::platform::kEntries;
}
