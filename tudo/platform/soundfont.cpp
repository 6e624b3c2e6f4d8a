#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tudo/platform/audio.h"

namespace tudo::platform {
namespace {

bool IsFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The folders of the XDG base directories where SoundFont packages and
// players put them, the player's own first.
std::vector<std::string> SoundFontFolders() {
    std::string home = Environment("XDG_DATA_HOME");
    if (home.empty() && !Environment("HOME").empty()) home = Environment("HOME") + "/.local/share";
    std::string dirs = Environment("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    std::vector<std::string> bases;
    if (!home.empty()) bases.push_back(home);
    for (size_t from = 0; from <= dirs.size();) {
        size_t colon = dirs.find(':', from);
        if (colon == std::string::npos) colon = dirs.size();
        if (colon > from) bases.push_back(dirs.substr(from, colon - from));
        from = colon + 1;
    }
    bases.push_back("/usr/share");
    std::vector<std::string> folders;
    for (const std::string& base : bases) {
        folders.push_back(base + "/soundfonts");
        folders.push_back(base + "/sounds/sf2");
    }
    return folders;
}

}  // namespace

std::string FindSoundFont() {
    std::string chosen = Environment("MORVANE_SOUNDFONT");
    if (!chosen.empty() && IsFile(chosen)) return chosen;
    // The full General MIDI set sounds best, the small one is what the game
    // installs, and default.sf2 is whatever the system chose.
    static const char* const kNames[] = {"FluidR3_GM.sf2", "TimGM6mb.sf2", "default.sf2"};
    for (const std::string& folder : SoundFontFolders())
        for (const char* name : kNames)
            if (IsFile(folder + "/" + name)) return folder + "/" + name;
    return "";
}

}  // namespace tudo::platform
