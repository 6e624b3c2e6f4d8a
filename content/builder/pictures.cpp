// Pictures from content/pictures/*.txt: colour-key lines ("key C N", N a
// palette index, 0 transparent) and pictures ("picture gif\mouse.p1 16 12"
// followed by a grid of that size). Each picture becomes a memory-image
// file of the picture form. A key line holds for the rest of its file.
#include <map>

#include "content/builder/makers.h"
#include "content/builder/picture_folder.h"
#include "content/builder/pixel_grid.h"

namespace mkgame {

void MakeFolderPictures(const BuildPaths& paths, const std::string& folder, std::map<std::string, std::string>& madeBy,
                        RoomCheck checkRoom) {
    for (const SourceFile& file : ReadSourceFolder(paths, folder, ".txt")) {
        ColourKey key;
        for (size_t at = 0; at < file.lines.size(); ++at) {
            if (IsBlankOrComment(file.lines[at]) || ReadKeyLine(file, at, key)) continue;
            std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
            if (words[0] != "picture" || words.size() != 4)
                Fail(file, at, "expected \"key C N\" or \"picture NAME WIDTH HEIGHT\"");
            std::string place = file.name + ":" + std::to_string(at + 1);
            auto [made, fresh] = madeBy.emplace(words[1], place);
            if (!fresh) Fail(file, at, words[1] + " is already made at " + made->second);
            int width = ParseNumber(file, at, words[2], 1, 320);
            int height = ParseNumber(file, at, words[3], 1, 200);
            if (checkRoom) checkRoom(file, at, words[1], width, height);
            Bytes pixels = ReadGrid(file, at + 1, width, height, key);
            WriteGameFile(paths, words[1], MemoryImage(PictureData(width, height, pixels)));
            at += size_t(height);
        }
    }
}

void MakePictures(const BuildPaths& paths) {
    std::map<std::string, std::string> madeBy;
    MakeFolderPictures(paths, "pictures", madeBy, nullptr);
}

}  // namespace mkgame
