// data\introtxt.dat from content/title/introtxt.txt: the story the attract
// mode tells over gif\lintro.gif, three pages of five lines in Portuguese,
// then the same in English, one field a line.
#include <array>
#include <cstring>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "menu/formats/glyphs.h"

namespace mkgame {
namespace {

constexpr int kPages = 3, kLinesPerPage = 5;
// The lines are drawn from x = 27 in the menu font, six pixels a cell.
constexpr int kLineCells = (320 - 27) / 6;

bool IsAccent(char c) { return c == '\'' || c == '^' || c == '~'; }

// Counts the cells a line fills on screen, where an accent or a cedilla's comma shares the cell of
// its letter: "a,c~ao" is six characters but four cells. Blanks count, and an empty line passes
// with none.
void CheckLine(const SourceFile& file, size_t at, const std::string& text) {
    int cells = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // CatalogueValueLine puts quotes around some values without escaping any inside them.
        if (c == '"') Fail(file, at, "a line of the story cannot hold a double quote");
        if (c != ' ' && menu::GlyphNumber(c) < 0)
            Fail(file, at, std::string("'") + c + "' has no glyph (accents are written \"'a\", \"^e\", \"~a\", \",c\")");
        if (IsAccent(c)) {
            // The end test is needed because strchr also finds the terminating zero, so an accent
            // at the very end would pass as standing before a vowel.
            if (i + 1 == text.size() || std::strchr("aeiouAEIOU", text[i + 1]) == nullptr)
                Fail(file, at, std::string("the accent '") + c + "' must stand in front of a vowel");
            continue;
        }
        // A comma before any other character is punctuation and takes a cell of its own.
        if (c == ',' && i + 1 < text.size() && (text[i + 1] == 'c' || text[i + 1] == 'C')) continue;
        ++cells;
    }
    // The limit works out as 293 / 6 = 48 whole cells.
    if (cells > kLineCells)
        Fail(file, at, "the line takes " + std::to_string(cells) + " cells, the screen has room for " + std::to_string(kLineCells));
}

}  // namespace

void MakeIntroText(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "title/introtxt.txt");
    std::array<std::vector<std::string>, 2> lines;  // Portuguese, English
    int pages = 0;
    size_t pageAt = 0;
    // Checks the page counted last against running totals: after page 2 each language must hold 10
    // lines, and 7 would be reported as 2 on that page. The subtraction cannot go below zero,
    // because the earlier pages passed this same check.
    auto closePage = [&](size_t at) {
        for (size_t language = 0; language < 2; ++language)
            if (lines[language].size() != size_t(pages) * kLinesPerPage)
                Fail(file, at, "page " + std::to_string(pages) + " has " +
                                   std::to_string(lines[language].size() - size_t(pages - 1) * kLinesPerPage) + " " +
                                   (language ? "English" : "Portuguese") + " lines instead of 5");
    };
    for (size_t at = 0; at < file.lines.size(); ++at) {
        const std::string& line = file.lines[at];
        // Story lines are recognised before StripComment runs, so a comment sign in the text is
        // not cut off.
        if (line.compare(0, 3, "pt|") == 0 || line.compare(0, 3, "en|") == 0) {
            if (pages == 0) Fail(file, at, "a line before the first \"page N\"");
            std::string text = line.substr(3);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            // Trailing blanks are gone by now, but leading ones remain and use up cells.
            CheckLine(file, at, text);
            lines[line[0] == 'p' ? 0 : 1].push_back(text);
            continue;
        }
        std::vector<std::string> words = SplitWords(StripComment(line));
        if (words.empty()) continue;
        if (words.size() != 2 || words[0] != "page") Fail(file, at, "expected \"page N\", \"pt|TEXT\" or \"en|TEXT\"");
        // The finished page must be checked before pages is raised, since closePage reads it as
        // that page's number.
        if (pages > 0) closePage(at);
        if (ParseNumber(file, at, words[1], 1, kPages) != pages + 1)
            Fail(file, at, "page " + words[1] + " where page " + std::to_string(pages + 1) + " comes next");
        ++pages;
        pageAt = at;
    }
    // This also rules out zero pages before closePage computes pages - 1.
    if (pages != kPages) Fail(file, "the story has " + std::to_string(kPages) + " pages");
    closePage(pageAt);
    std::string text;
    // The source may mix the languages within a page; the file gets all 15 Portuguese lines first,
    // then the 15 English ones.
    for (const auto& language : lines)
        for (const std::string& line : language) text += CatalogueValueLine(line);
    WriteGameFile(paths, "data\\introtxt.dat", text);
}

}  // namespace mkgame
