/*
 * Turns lines of text into palette indexes in two steps: ReadKeyLine fills a ColourKey, and
 * ReadGrid looks up each character of the rows in it. The key lines must therefore be read before
 * the grid. ReadGrid does not move the caller's line index, so the caller steps over the rows
 * itself.
 */
#include "content/builder/pixel_grid.h"

#include <algorithm>

namespace mkgame {

bool ReadKeyLine(const SourceFile& file, size_t lineIndex, ColourKey& key) {
    const std::string& line = file.lines[lineIndex];
    if (line.compare(0, 4, "key ") != 0) return false;
    // The key character is taken raw, so that even "#" can stand for a colour.
    std::vector<std::string> words = SplitWords(StripComment(line.substr(std::min<size_t>(line.size(), 5))));
    // The length is tested first, so line[4] and line[5] exist when they are read. In "key # 12"
    // they are the "#" and the space after it.
    if (line.size() < 7 || line[4] == ' ' || line[5] != ' ' || words.size() != 1)
        Fail(file, lineIndex, "a key line is \"key C N\": one character and the value it stands for");
    key.value[uint8_t(line[4])] = int16_t(ParseNumber(file, lineIndex, words[0], 0, 255));
    return true;
}

Bytes ReadGrid(const SourceFile& file, size_t lineIndex, int width, int height, const ColourKey& key) {
    Bytes pixels;
    for (int row = 0; row < height; ++row) {
        size_t at = lineIndex + size_t(row);
        if (at >= file.lines.size())
            Fail(file, file.lines.size() - 1, "the grid ends after " + std::to_string(row) + " of its " +
                                                  std::to_string(height) + " rows");
        const std::string& line = file.lines[at];
        if (int(line.size()) != width)
            Fail(file, at, "grid row has " + std::to_string(line.size()) + " pixels, the picture is " +
                               std::to_string(width) + " wide");
        for (char c : line) {
            // The cast keeps characters above 127 from becoming negative indexes where char is
            // signed.
            int16_t v = key.value[uint8_t(c)];
            if (v < 0) Fail(file, at, std::string("'") + c + "' is not in the colour key");
            pixels.push_back(uint8_t(v));
        }
    }
    return pixels;
}

}  // namespace mkgame
