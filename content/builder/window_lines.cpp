/*
 * Checks one line of a message window character by character and counts the cells it fills, which
 * can be fewer than its characters. The first broken rule ends in Fail with the source's file and
 * line.
 */
#include "content/builder/window_lines.h"

#include <cstring>

#include "menu/formats/glyphs.h"

namespace mkgame {
namespace {

bool IsAccent(char c) { return c == '\'' || c == '^' || c == '~'; }

}  // namespace

// An accent or a cedilla comma shares the cell of its letter: "Abra espa,co" has 12 characters but
// takes 11 cells.
int CheckWindowLine(const SourceFile& file, size_t at, const std::string& text, int index, bool chainMark) {
    const bool firstLine = index == 0;
    if (text.find('"') != std::string::npos) Fail(file, at, "a stored text cannot hold a double quote");
    int cells = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool known = c == ' ' || menu::GlyphNumber(c) >= 0;
        // The chain mark needs no glyph, but only as the very first character of the window.
        if (c == '_' && firstLine && chainMark && i == 0) known = true;
        if (!known) Fail(file, at, std::string("'") + c + "' has no glyph (accents are written \"'a\", \"^e\", \"~a\", \",c\")");
        if (IsAccent(c)) {
            // The end of the text is tested first, so text[i + 1] is a real character when it is
            // looked up.
            if (i + 1 == text.size() || std::strchr("aeiouAEIOU", text[i + 1]) == nullptr)
                Fail(file, at, std::string("the accent '") + c + "' must stand in front of a vowel (an apostrophe is written \"`\")");
            continue;
        }
        // A comma before c or C is a cedilla and takes no cell; any other comma is punctuation and
        // takes one.
        if (c == ',' && i + 1 < text.size() && (text[i + 1] == 'c' || text[i + 1] == 'C')) continue;
        ++cells;
    }
    if (firstLine && !text.empty() && text[0] != ' ' && !(chainMark && text[0] == '_'))
        Fail(file, at, std::string("the first line begins with a blank") + (chainMark ? " or \"_\"" : "") +
                           " (its first cell lies on the window frame)");
    // The opening blank or "_" counts as a cell, so the first line has 38 left for its words, as
    // many as the others.
    int limit = firstLine ? kFirstLineCells : kLineCells;
    if (cells > limit)
        Fail(file, at, "the line takes " + std::to_string(cells) + " cells, the window holds " + std::to_string(limit));
    return cells;
}

}  // namespace mkgame
