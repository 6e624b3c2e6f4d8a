// Every picture of one folder of sources: "key C N" lines and "picture NAME
// WIDTH HEIGHT" followed by its grid, each written as a memory-image file.
#pragma once
#include <map>
#include <string>

#include "content/builder/game_files.h"
#include "content/builder/source_file.h"

namespace mkgame {

// Refuses (through Fail) a picture that would not fit where the game puts it.
using RoomCheck = void (*)(const SourceFile& file, size_t at, const std::string& name, int width, int height);

// `madeBy` remembers where each picture was made, so no two sources make one.
void MakeFolderPictures(const BuildPaths& paths, const std::string& folder, std::map<std::string, std::string>& madeBy,
                        RoomCheck checkRoom);

}  // namespace mkgame
