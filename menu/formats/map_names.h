// A map's name as its files use it. The state and the exits hold up to 8
// characters; the files are "map\" + the name with its trailing blanks cut.
#pragma once
#include <string>

namespace menu {

// "vila" for "vila    ", "abcdefgh" for "abcdefghi": the first 8 characters
// without trailing blanks.
std::string MapBaseName(const std::string& mapName);

// True when "map\" + name can only be a file of the game's map folder: not
// empty, and no separator, "..", drive letter or control character. Every
// other character a DOS name may hold is taken.
bool StaysInMapFolder(const std::string& baseName);

// "map\vila" for the map "vila    " of current\main.dat; Fatal, naming that
// file, for a name that would lead out of the map folder.
std::string MapFileBase(const std::string& mapName);

}  // namespace menu
