/*
 * Cuts a map name down to the base name of its files, and checks that base before a path is built
 * from it.
 */
#include "menu/formats/map_names.h"

#include "menu/formats/field_reader.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"

namespace menu {

std::string MapBaseName(const std::string& mapName) { return StripTrailingBlanks(mapName.substr(0, 8)); }

bool StaysInMapFolder(const std::string& baseName) {
    if (baseName.empty() || baseName.find("..") != std::string::npos) return false;
    for (char c : baseName) {
        // Where char is signed, an accented letter is negative and would pass for a control
        // character below 0x20; unsigned, it is accepted.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '/' || c == ':' || u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

std::string MapFileBase(const std::string& mapName) {
    const std::string base = MapBaseName(mapName);
    if (!StaysInMapFolder(base))
        tudo::Fatal(std::string(kMainStateFile) + " names the map \"" + mapName + "\", not a file of map\\");
    return "map\\" + base;
}

}  // namespace menu
