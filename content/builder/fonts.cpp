// The bitmap fonts from content/fonts/*.txt. A font source names its file
// ("font fonte.fnt"), its cell ("size 8 13"), its colour key, and then every
// one of the 82 glyphs as "glyph C" and a grid of the cell's size. The file
// holds the glyphs in the renderer's own order, each a picture of the cell.
#include <array>

#include "content/builder/makers.h"
#include "content/builder/pixel_grid.h"
#include "menu/formats/glyphs.h"

namespace mkgame {
namespace {

constexpr int kGlyphCount = menu::kGlyphCount;

// The character the renderer draws with glyph `number`.
char GlyphCharacter(int number) {
    for (int c = 1; c < 128; ++c)
        if (menu::GlyphNumber(char(c)) == number) return char(c);
    return '?';
}

void MakeFont(const BuildPaths& paths, const SourceFile& file) {
    std::string fontName;
    int width = 0, height = 0;
    ColourKey key;
    std::array<Bytes, kGlyphCount> glyphs;
    std::array<size_t, kGlyphCount> glyphAt{};
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at]) || ReadKeyLine(file, at, key)) continue;
        std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
        if (words[0] == "font" && words.size() == 2) {
            fontName = words[1];
        } else if (words[0] == "size" && words.size() == 3) {
            width = ParseNumber(file, at, words[1], 1, 32);
            height = ParseNumber(file, at, words[2], 1, 32);
        } else if (words[0] == "glyph") {
            // "glyph #" would lose its name to the comment rule, so take it raw.
            std::string line = file.lines[at];
            if (line.size() != 7 || line.compare(0, 6, "glyph ") != 0)
                Fail(file, at, "a glyph line is \"glyph C\" with its one character");
            int number = menu::GlyphNumber(line[6]);
            if (number < 0) Fail(file, at, std::string("'") + line[6] + "' is not one of the font's 82 characters");
            if (width == 0) Fail(file, at, "the glyph comes before the font's \"size W H\"");
            if (glyphAt[size_t(number)] != 0)
                Fail(file, at, std::string("glyph '") + line[6] + "' is already drawn on line " + std::to_string(glyphAt[size_t(number)]));
            glyphAt[size_t(number)] = at + 1;
            glyphs[size_t(number)] = ReadGrid(file, at + 1, width, height, key);
            at += size_t(height);
        } else {
            Fail(file, at, "expected \"font NAME\", \"size W H\", \"key C N\" or \"glyph C\"");
        }
    }
    if (fontName.empty()) Fail(file, "the source does not name its font file (\"font NAME\")");
    Bytes data;
    for (int i = 0; i < kGlyphCount; ++i) {
        if (glyphAt[size_t(i)] == 0) Fail(file, std::string("glyph '") + GlyphCharacter(i) + "' is missing");
        Bytes picture = PictureData(width, height, glyphs[size_t(i)]);
        data.insert(data.end(), picture.begin(), picture.end());
    }
    WriteGameFile(paths, fontName, MemoryImage(data));
}

}  // namespace

void MakeFonts(const BuildPaths& paths) {
    for (const SourceFile& file : ReadSourceFolder(paths, "fonts", ".txt")) MakeFont(paths, file);
}

}  // namespace mkgame
