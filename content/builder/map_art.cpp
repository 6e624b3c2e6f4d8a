// The pictures of the maps from content/tiles/*.txt (tiles ".xao", tall
// tiles ".hao") and content/sprites/*.txt (walking sets and object sets,
// ".p1" to ".p7"), in the form of content/pictures: "key C N" lines and
// "picture NAME WIDTH HEIGHT" followed by the grid. A tile must be exactly
// 24 x 16, a tall tile 24 x 32, and a sprite fit the 14 x 29 room of its
// slot, so that no picture is refused by the exploration program.
#include <map>

#include "content/builder/makers.h"
#include "content/builder/picture_folder.h"
#include "content/builder/pixel_grid.h"

namespace mkgame {

namespace {

bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() > ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

void CheckRoom(const SourceFile& file, size_t at, const std::string& name, int width, int height) {
    bool fits = true;
    if (EndsWith(name, ".xao")) fits = width == 24 && height == 16;
    else if (EndsWith(name, ".hao")) fits = width == 24 && height == 32;
    else fits = width * height <= 14 * 29;
    if (!fits) Fail(file, at, name + " does not fit its place on the map");
}

}  // namespace

void MakeMapArt(const BuildPaths& paths) {
    std::map<std::string, std::string> madeBy;
    MakeFolderPictures(paths, "tiles", madeBy, CheckRoom);
    MakeFolderPictures(paths, "sprites", madeBy, CheckRoom);
}

}  // namespace mkgame
