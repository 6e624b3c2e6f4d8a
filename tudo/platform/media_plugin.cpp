// The programs' side of the window and sound library: the first call that
// needs a window, a sound card or a message box loads
// libmorvane_host_media.so from the program's own folder and calls it
// through its table. Until then, and in every child and headless session,
// neither SDL nor FluidSynth is in the process.
#include "tudo/platform/media_plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tudo/platform/audio.h"
#include "tudo/platform/error_box.h"
#include "tudo/platform/failure.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/window.h"

namespace tudo::platform {
namespace {

const MediaEntries* entries = nullptr;
std::string loadError;  // why the library could not be loaded, once tried
bool tried = false;

// The folder of the running program, where its children and the library
// are installed beside it.
std::string ProgramFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, size_t(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

const MediaEntries* Media() {
    if (tried) return entries;
    tried = true;
    const std::string file = ProgramFolder() + "/" + MORVANE_MEDIA_LIBRARY;
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        loadError = "the window and sound library " + file + " cannot be loaded (" + (why ? why : "no reason given") +
                    "); reinstall the game";
        return nullptr;
    }
    using EntriesFunction = const MediaEntries* (*)();
    auto get = reinterpret_cast<EntriesFunction>(dlsym(library, MORVANE_MEDIA_ENTRIES_SYMBOL));
    const MediaEntries* table = get ? get() : nullptr;
    if (!table || table->version != kMediaEntriesVersion) {
        loadError = "the window and sound library " + file + " belongs to another build of the game; reinstall the game";
        dlclose(library);
        return nullptr;
    }
    // Kept loaded to the end: its threads and SDL's live as long as the process.
    entries = table;
    return entries;
}

}  // namespace

void OpenWindow() {
    const MediaEntries* media = Media();
    if (!media)
        Fail("cannot open the game window: " + loadError + " (set MORVANE_VIDEO=headless to run without a display)");
    std::string error;
    if (!media->openWindow(error)) Fail(error);
}

void CloseWindow() {
    if (entries) entries->closeWindow();
}

void OpenAudio() {
    const MediaEntries* media = Media();
    if (!media) {
        std::fprintf(stderr, "morvane: no sound (%s); playing in silence\n", loadError.c_str());
        return;
    }
    media->openAudio();
}

void CloseAudio() {
    if (entries) entries->closeAudio();
}

void ShowErrorBox(const std::string& message) {
    if (!HasMachine() || IsHeadless()) return;
    // A box that cannot be shown leaves standard error and the trace to tell.
    if (const MediaEntries* media = Media()) media->showErrorBox(message);
}

}  // namespace tudo::platform
