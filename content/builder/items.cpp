// The item catalogues and item pictures from content/items: catalogue.txt
// gives one item per line ("ID KIND DROPPABLE ATTACK DEFENSE ICON TINT |
// Portuguese | English", ids from 1 in order) and icons.txt the shapes and
// colour ramps of the 16 x 10 pictures. They become data\items.dat
// (Portuguese), data\items.dt2 (English) and gif\i<id>.itm for every item,
// plus the pictures of ids -1 and 0 that icons.txt names itself.
#include <array>
#include <map>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "content/builder/pixel_grid.h"
#include "menu/formats/field_reader.h"

namespace mkgame {
namespace {

constexpr int kIconWidth = 16;
constexpr int kIconHeight = 10;
constexpr size_t kNameCells = 13;  // what a list menu row holds

struct Icons {
    ColourKey fixed;
    std::map<std::string, std::array<int16_t, 4>> tints;
    std::map<std::string, size_t> shapes;  // name -> line of its first row
    std::vector<std::pair<int, std::pair<std::string, std::string>>> extras;  // id, shape, tint
};

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Accent signs and the cedilla's comma share their letter's cell.
size_t Cells(const std::string& name) {
    size_t cells = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool sign = c == '\'' || c == '^' || c == '~' || (c == ',' && i + 1 < name.size() && name[i + 1] == 'c');
        if (!sign) ++cells;
    }
    return cells;
}

Icons ReadIcons(const SourceFile& file) {
    Icons icons;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at]) || ReadKeyLine(file, at, icons.fixed)) continue;
        std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
        if (words[0] == "tint" && words.size() == 6) {
            std::array<int16_t, 4> steps{};
            for (int i = 0; i < 4; ++i) steps[size_t(i)] = int16_t(ParseNumber(file, at, words[size_t(i) + 2], 1, 255));
            icons.tints[words[1]] = steps;
        } else if (words[0] == "shape" && words.size() == 2) {
            icons.shapes[words[1]] = at + 1;
            at += kIconHeight;
        } else if (words[0] == "icon" && words.size() == 4) {
            icons.extras.push_back({ParseNumber(file, at, words[1], -1, 0), {words[2], words[3]}});
        } else {
            Fail(file, at, "expected \"key C N\", \"tint NAME A B C D\", \"shape NAME\" or \"icon ID SHAPE TINT\"");
        }
    }
    return icons;
}

// `file` and `at` name the line that asks for the icon, in complaints.
Bytes Icon(const SourceFile& iconFile, const Icons& icons, const SourceFile& file, size_t at, const std::string& shape,
           const std::string& tint) {
    auto foundShape = icons.shapes.find(shape);
    if (foundShape == icons.shapes.end()) Fail(file, at, "no shape \"" + shape + "\" in icons.txt");
    auto foundTint = icons.tints.find(tint);
    if (foundTint == icons.tints.end()) Fail(file, at, "no tint \"" + tint + "\" in icons.txt");
    ColourKey key = icons.fixed;
    for (int i = 0; i < 4; ++i) key.value[uint8_t('1' + i)] = foundTint->second[size_t(i)];
    return PictureData(kIconWidth, kIconHeight, ReadGrid(iconFile, foundShape->second, kIconWidth, kIconHeight, key));
}

// One line of a catalogue source: "ID ... | Portuguese | English". Checks
// that the ids run 1, 2, 3, ... and that both names fit the lists.
struct CatalogueLine {
    std::vector<std::string> words;  // the id first, then the values
    std::string names[2];            // Portuguese, English
};

CatalogueLine ReadCatalogueLine(const SourceFile& file, size_t at, const std::string& what, const std::string& form,
                                size_t wordCount, int& nextId) {
    const std::string& line = file.lines[at];
    size_t bar1 = line.find('|'), bar2 = line.find('|', bar1 + 1);
    if (bar1 == std::string::npos || bar2 == std::string::npos)
        Fail(file, at, "expected \"" + form + " | Portuguese | English\"");
    CatalogueLine entry;
    entry.words = SplitWords(line.substr(0, bar1));
    if (entry.words.size() != wordCount) Fail(file, at, "expected " + form + " before the names");
    int id = ParseNumber(file, at, entry.words[0], 1, 32767);
    if (id != nextId)
        Fail(file, at, what + " " + std::to_string(id) + " where " + what + " " + std::to_string(nextId) + " comes next");
    ++nextId;
    entry.names[0] = Trimmed(line.substr(bar1 + 1, bar2 - bar1 - 1));
    entry.names[1] = Trimmed(line.substr(bar2 + 1));
    for (const std::string& name : entry.names)
        if (name.empty() || Cells(name) > kNameCells)
            Fail(file, at, "a name takes 1 to " + std::to_string(kNameCells) + " cells");
    return entry;
}

}  // namespace

void MakeItems(const BuildPaths& paths) {
    SourceFile iconFile = ReadSource(paths, "items/icons.txt");
    Icons icons = ReadIcons(iconFile);
    for (const auto& [id, look] : icons.extras)
        WriteGameFile(paths, "gif\\i" + std::to_string(id) + ".itm",
                      MemoryImage(Icon(iconFile, icons, iconFile, 0, look.first, look.second)));

    SourceFile file = ReadSource(paths, "items/catalogue.txt");
    std::string catalogue[2];
    int nextId = 1;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        CatalogueLine entry = ReadCatalogueLine(file, at, "item", "ID KIND DROPPABLE ATTACK DEFENSE ICON TINT", 7, nextId);
        const std::vector<std::string>& words = entry.words;
        int values[4];
        values[0] = ParseNumber(file, at, words[1], 0, 10);
        values[1] = ParseNumber(file, at, words[2], 0, 1);
        values[2] = ParseNumber(file, at, words[3], -999, 999);
        values[3] = ParseNumber(file, at, words[4], -999, 999);
        for (int language = 0; language < 2; ++language) {
            catalogue[language] += CatalogueValueLine(entry.names[language]);
            for (int value : values) catalogue[language] += menu::NumberLine(value);
        }
        WriteGameFile(paths, "gif\\i" + std::to_string(nextId - 1) + ".itm", MemoryImage(Icon(iconFile, icons, file, at, words[5], words[6])));
    }
    WriteGameFile(paths, "data\\items.dat", catalogue[0]);
    WriteGameFile(paths, "data\\items.dt2", catalogue[1]);
}

// content/spells/magia.txt: "ID COST | Portuguese | English", ids from 1.
void MakeSpells(const BuildPaths& paths) {
    SourceFile file = ReadSource(paths, "spells/magia.txt");
    std::string catalogue[2];
    int nextId = 1;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        CatalogueLine entry = ReadCatalogueLine(file, at, "spell", "ID COST", 2, nextId);
        int cost = ParseNumber(file, at, entry.words[1], 0, 999);
        for (int language = 0; language < 2; ++language)
            catalogue[language] += CatalogueValueLine(entry.names[language]) + menu::NumberLine(cost);
    }
    WriteGameFile(paths, "data\\magia.dat", catalogue[0]);
    WriteGameFile(paths, "data\\magia.dt2", catalogue[1]);
}

}  // namespace mkgame
