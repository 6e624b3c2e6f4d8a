// The maps from content/maps/*.txt: "map\" + name + ".map" (the grid) and
// ".dat" (its pictures, music, event tables and battles).
//
// A source holds directive lines, then "grid" and exactly 100 rows of 100
// cells, row y = 1 first. In the grid "," stands for the blank cell (plain
// ground), so that no editor can change a map by trimming blanks.
//   map NAME                     the map's name (8 characters at most)
//   tiles T0 ... T15             the 16 tile pictures (gif\ + name + .xao)
//   tall NAME                    the tall picture (gif\ + name + .hao)
//   objects SET1 SET2            the object sprite sets; "1" for none
//   music NAME TICKS             midi\ + name + .mid and its loop length
//   person X Y N                 up to 5 people of the person table
//   talk X Y MESSAGE             up to 20 signs and speakers
//   exit X Y TX TY MAP           up to 20 exits to cell (TX, TY) of MAP
//   story X Y NUMBER STAGE       up to 5 story triggers (stage -1: any)
//   chest X Y NUMBER             up to 5 chests (1..100)
//   range N                      random battles: 1 in N, 0 for none
//   monsters A B C               the map's three monster species
//   background N                 the battle background gif\fundo + N + .scr
// Every exit must land on a walkable cell of a map made here, every chest
// stand on a chest cell, and every spot lie on the map.
#include <map>
#include <set>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "menu/formats/map_cells.h"
#include "menu/formats/map_data.h"

namespace mkgame {

namespace {

constexpr int kSize = 100;

struct Record {
    size_t line = 0;
    std::vector<int> numbers;
    std::string name;
};

struct MapSource {
    const SourceFile* file = nullptr;
    std::string name;
    std::vector<std::string> tiles;
    std::string tall, set1, set2, music;
    int musicTicks = 0;
    std::vector<Record> people, talks, exits, stories, chests;
    int range = 0;
    std::vector<int> monsters;
    int background = 0;
    std::string grid;  // 10000 cells
    size_t gridLine = 0;
};

Record ReadRecord(const SourceFile& file, size_t at, const std::vector<std::string>& words, int numbers, bool named) {
    if (words.size() != size_t(1 + numbers + (named ? 1 : 0)))
        Fail(file, at, "\"" + words[0] + "\" takes " + std::to_string(numbers) + " numbers" + (named ? " and a name" : ""));
    Record r;
    r.line = at;
    for (int k = 0; k < numbers; ++k) r.numbers.push_back(ParseNumber(file, at, words[1 + k], -32768, 32767));
    if (named) r.name = words.back();
    return r;
}

void CheckCell(const MapSource& m, const Record& r, int x, int y, const char* what) {
    if (x < 1 || x > kSize || y < 1 || y > kSize) Fail(*m.file, r.line, std::string(what) + " lies off the map");
}

MapSource ReadMapSource(const SourceFile& file) {
    MapSource m;
    m.file = &file;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        if (IsBlankOrComment(file.lines[at])) continue;
        std::vector<std::string> w = SplitWords(StripComment(file.lines[at]));
        const std::string& what = w[0];
        if (what == "grid") {
            if (at + kSize >= file.lines.size())
                Fail(file, at, "the grid needs 100 rows");
            m.gridLine = at + 1;
            for (int row = 0; row < kSize; ++row) {
                const std::string& line = file.lines[at + 1 + size_t(row)];
                if (line.size() != kSize) Fail(file, at + 1 + size_t(row), "a grid row holds exactly 100 cells");
                for (char c : line) m.grid += c == ',' ? ' ' : c;
            }
            at += kSize;
        } else if (what == "map" && w.size() == 2 && w[1].size() <= 8) {
            m.name = w[1];
        } else if (what == "tiles" && w.size() == 17) {
            m.tiles.assign(w.begin() + 1, w.end());
        } else if (what == "tall" && w.size() == 2) {
            m.tall = w[1];
        } else if (what == "objects" && w.size() == 3) {
            m.set1 = w[1];
            m.set2 = w[2];
        } else if (what == "music" && w.size() == 3) {
            m.music = w[1];
            m.musicTicks = ParseNumber(file, at, w[2], 0, 1000000);
        } else if (what == "person") {
            m.people.push_back(ReadRecord(file, at, w, 3, false));
        } else if (what == "talk") {
            m.talks.push_back(ReadRecord(file, at, w, 3, false));
        } else if (what == "exit") {
            m.exits.push_back(ReadRecord(file, at, w, 4, true));
        } else if (what == "story") {
            m.stories.push_back(ReadRecord(file, at, w, 4, false));
        } else if (what == "chest") {
            m.chests.push_back(ReadRecord(file, at, w, 3, false));
        } else if (what == "range" && w.size() == 2) {
            m.range = ParseNumber(file, at, w[1], 0, 32767);
        } else if (what == "monsters" && w.size() == 4) {
            for (int k = 1; k <= 3; ++k) m.monsters.push_back(ParseNumber(file, at, w[size_t(k)], 0, 32767));
        } else if (what == "background" && w.size() == 2) {
            m.background = ParseNumber(file, at, w[1], 0, 32767);
        } else {
            Fail(file, at, "not a map directive (see content/builder/maps.cpp)");
        }
    }
    if (m.name.empty() || m.tiles.empty() || m.tall.empty() || m.set1.empty() || m.music.empty() ||
        m.monsters.empty() || m.grid.empty())
        Fail(file, "a map needs map, tiles, tall, objects, music, monsters and grid");
    if (m.people.size() > menu::kMapPeople || m.talks.size() > menu::kMapTalkSpots || m.exits.size() > menu::kMapExits ||
        m.stories.size() > menu::kMapStoryTriggers || m.chests.size() > menu::kMapChestSpots)
        Fail(file, "too many records: 5 people, 20 talks, 20 exits, 5 stories, 5 chests at most");
    return m;
}

char CellOf(const MapSource& m, int x, int y) { return m.grid[size_t((y - 1) * kSize + (x - 1))]; }

void CheckMap(const MapSource& m, const std::map<std::string, MapSource>& all) {
    for (const Record& r : m.people) CheckCell(m, r, r.numbers[0], r.numbers[1], "the person");
    for (const Record& r : m.talks) CheckCell(m, r, r.numbers[0], r.numbers[1], "the talk spot");
    for (const Record& r : m.stories) CheckCell(m, r, r.numbers[0], r.numbers[1], "the story trigger");
    for (const Record& r : m.chests) {
        CheckCell(m, r, r.numbers[0], r.numbers[1], "the chest");
        char c = CellOf(m, r.numbers[0], r.numbers[1]);
        if (c != 'e' && c != 'E' && c != 'f' && c != 'F') Fail(*m.file, r.line, "the chest's cell is not a chest");
        if (r.numbers[2] < 1 || r.numbers[2] > 100) Fail(*m.file, r.line, "chest numbers are 1..100");
    }
    for (const Record& r : m.exits) {
        CheckCell(m, r, r.numbers[0], r.numbers[1], "the exit");
        auto target = all.find(r.name);
        if (target == all.end()) Fail(*m.file, r.line, "no map \"" + r.name + "\" is made");
        CheckCell(m, r, r.numbers[2], r.numbers[3], "the exit's landing cell");
        if (!menu::IsWalkable(CellOf(target->second, r.numbers[2], r.numbers[3])))
            Fail(*m.file, r.line, "the exit lands on a cell that cannot be walked on");
    }
}

int16_t Number(const Record& r, size_t k) { return int16_t(r.numbers[k]); }

// Record k of the source is row k of its table; the rows after the last stay
// unused.
menu::MapData DataOf(const MapSource& m) {
    menu::MapData data;
    for (int t = 0; t < menu::kMapTiles; ++t) data.tiles[t] = m.tiles[size_t(t)];
    data.tall = m.tall;
    data.objectSet1 = m.set1;
    data.objectSet2 = m.set2;
    data.music = m.music;
    data.musicLength = m.musicTicks;
    for (size_t k = 1; k <= m.people.size(); ++k) {
        const Record& r = m.people[k - 1];
        data.people[k] = {Number(r, 0), Number(r, 1), Number(r, 2)};
    }
    for (size_t k = 1; k <= m.talks.size(); ++k) {
        const Record& r = m.talks[k - 1];
        data.talks[k] = {Number(r, 0), Number(r, 1), Number(r, 2)};
    }
    for (size_t k = 1; k <= m.exits.size(); ++k) {
        const Record& r = m.exits[k - 1];
        data.exits[k] = {Number(r, 0), Number(r, 1), Number(r, 2), Number(r, 3), r.name};
    }
    for (size_t k = 1; k <= m.stories.size(); ++k) {
        const Record& r = m.stories[k - 1];
        data.stories[k] = {Number(r, 0), Number(r, 1), Number(r, 2), Number(r, 3)};
    }
    for (size_t k = 1; k <= m.chests.size(); ++k) {
        const Record& r = m.chests[k - 1];
        data.chests[k] = {Number(r, 0), Number(r, 1), Number(r, 2)};
    }
    data.encounterRange = int16_t(m.range);
    return data;
}

menu::MapMonsters MonstersOf(const MapSource& m) {
    menu::MapMonsters monsters;
    for (int k = 1; k <= menu::kMapSpecies; ++k) monsters.species[k] = int16_t(m.monsters[size_t(k - 1)]);
    monsters.background = int16_t(m.background);
    return monsters;
}

}  // namespace

void MakeMaps(const BuildPaths& paths) {
    std::vector<SourceFile> files = ReadSourceFolder(paths, "maps", ".txt");
    std::map<std::string, MapSource> all;
    for (const SourceFile& file : files) {
        MapSource m = ReadMapSource(file);
        std::string name = m.name;
        if (!all.emplace(name, std::move(m)).second) Fail(file, "the map " + name + " is made twice");
    }
    for (const auto& [name, m] : all) {
        CheckMap(m, all);
        WriteGameFile(paths, "map\\" + name + ".map", MemoryImage(Bytes(m.grid.begin(), m.grid.end())));
        WriteGameFile(paths, "map\\" + name + ".dat", menu::MapDataText(DataOf(m), MonstersOf(m)));
    }
}

}  // namespace mkgame
