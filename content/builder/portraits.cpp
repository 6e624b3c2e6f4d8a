// The portraits from content/portraits/*.txt: colour-key lines ("key C N")
// and "picture gif\R<name>.ros 56 46" followed by the grid. Every portrait
// has the one size the status screen and the message window frame.
#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "content/builder/pixel_grid.h"

namespace mkgame {

void MakePortraits(const BuildPaths& paths) {
    constexpr int kWidth = 56, kHeight = 46;
    for (const SourceFile& file : ReadSourceFolder(paths, "portraits", ".txt")) {
        ColourKey key;
        for (size_t at = 0; at < file.lines.size(); ++at) {
            if (IsBlankOrComment(file.lines[at])) continue;
            // A portrait's key is its own: the key lines in front of it.
            if (file.lines[at].compare(0, 4, "key ") == 0) {
                if (at == 0 || file.lines[at - 1].compare(0, 4, "key ") != 0) key = ColourKey();
                ReadKeyLine(file, at, key);
                continue;
            }
            std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
            if (words.size() != 4 || words[0] != "picture" || words[1].compare(0, 5, "gif\\R") != 0 ||
                ParseNumber(file, at, words[2], 1, 320) != kWidth || ParseNumber(file, at, words[3], 1, 200) != kHeight)
                Fail(file, at, "expected \"key C N\" or \"picture gif\\R<name>.ros 56 46\"");
            WriteGameFile(paths, words[1], MemoryImage(PictureData(kWidth, kHeight, ReadGrid(file, at + 1, kWidth, kHeight, key))));
            at += kHeight;
        }
    }
}

}  // namespace mkgame
