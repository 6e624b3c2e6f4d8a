// The desktop icon, from content/icon/morvane.txt: a pixel grid over the
// game palette, written as indexed PNG files in the folder layout of an
// icon theme (SIZExSIZE/apps/morvane.png), for the install to copy.
#pragma once
#include <filesystem>

#include "content/builder/source_file.h"

namespace mkgame {

// The grid's own size and every pixel doubled.
void MakeIcon(const BuildPaths& paths, const std::filesystem::path& iconFolder);

}  // namespace mkgame
