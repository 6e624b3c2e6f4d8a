/*
 * Finds a file's size bound from the last part of its name, by whole name or by extension.
 */
#include "tudo/platform/host_limits.h"

#include <cctype>

namespace tudo::platform {

int64_t ReadLimitOf(const std::string& name) {
    struct Bound {
        const char* ending;  // a whole last part, or ".ext"
        int64_t bytes;
    };
    constexpr int64_t KiB = 1024, MiB = 1024 * KiB;
    static constexpr Bound kBounds[] = {
        {".flc", 16 * MiB}, {".gif", 1 * MiB}, {".sav", 4 * MiB},
        {".mid", 1 * MiB},  {".voc", 1 * MiB}, {"stat.dat", 4 * KiB},
    };
    std::string last = name.substr(name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1);
    for (char& c : last) c = char(std::tolower(static_cast<unsigned char>(c)));
    const size_t dot = last.rfind('.');
    const std::string extension = dot == std::string::npos ? "" : last.substr(dot);
    // "savegame\0.SAV" has become "0.sav" with extension ".sav", so 4 MiB; "stat.dat" matches only
    // as a whole name, and other ".dat" files get the default.
    for (const Bound& bound : kBounds)
        if (last == bound.ending || extension == bound.ending) return bound.bytes;
    return 1 * MiB;
}

}  // namespace tudo::platform
