/*
 * Draws each built map into an indexed canvas and writes it as a PNG with a text list of its
 * events. DrawMaps collects the map names and DrawMap takes each one through the same steps: read
 * the grid and the event data, load the pictures, paint the cells, choose colours for the
 * outlines, mark the events, write both files. The cells must all be painted before the outline
 * colours are chosen, because those are palette entries that no painted pixel uses. Errors are
 * thrown as they occur, so maps finished earlier keep their files.
 */
#include "content/builder/draw_maps.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "content/builder/png_writer.h"
#include "menu/formats/field_reader.h"
#include "menu/formats/map_data.h"
#include "tudo/picture_file.h"

namespace mkgame {

namespace {

constexpr int kCells = 100;
constexpr int kCellWidth = 24, kCellHeight = 16;
// The whole map is 2400 x 1600 pixels.
constexpr int kWidth = kCells * kCellWidth, kHeight = kCells * kCellHeight;

// One outline per kind of event, each nested inside the one before, so
// that an exit and a story on the same cell both show.
struct MarkerKind {
    const char* name;
    PngColour colour;
    int inset;
};
// The order must match kMarkerKinds, since these values index both that table and the chosen
// palette entries; kMarkers stays last as the count.
enum Marker { kExitMark, kStoryMark, kChestMark, kPersonMark, kTalkMark, kMarkers };
constexpr MarkerKind kMarkerKinds[kMarkers] = {
    {"exit", {255, 0, 0}, 0},    {"story trigger", {255, 0, 255}, 2}, {"chest", {255, 255, 0}, 4},
    {"person", {0, 96, 255}, 4}, {"talk spot", {0, 255, 0}, 6},
};

// Palette indices row by row. The default size of 0 x 0 stands for a picture that is not there,
// and Put then draws nothing.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kWidth) * kHeight, 0);
};

std::string Lower(std::string text) {
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 may have.
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Only the file name is put in lower case, so names in the map data may use any case while the
// files on disk need lower-case names.
std::filesystem::path GamePath(const BuildPaths& paths, const std::string& folder, const std::string& file) {
    return paths.game / folder / Lower(file);
}

std::vector<uint8_t> ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError("cannot read " + path.string());
    // The stream buffer iterator takes the bytes raw, whitespace included; an empty file gives an
    // empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A picture the map names but the game directory lacks draws nothing, as
// it would draw nothing in the game; a damaged one is an error.
Picture LoadPicture(const BuildPaths& paths, const std::string& file) {
    Picture picture;
    std::filesystem::path path = GamePath(paths, "gif", file);
    if (!std::filesystem::is_regular_file(path)) return picture;
    std::vector<uint8_t> block = tudo::MemoryImageBlock(path.string(), ReadHostFile(path));
    if (block.size() < tudo::kPictureHeaderBytes) throw SourceError(path.string() + " is not a picture");
    // Both header words are stored low byte first; the height is used as it stands, while the
    // width field has to be converted.
    picture.width = tudo::PictureWidthOfField(uint16_t(block[0] | block[1] << 8));
    picture.height = block[2] | block[3] << 8;
    size_t count = size_t(picture.width) * size_t(picture.height);
    // Checked before the copy, which would otherwise run past the block. Bytes after the last
    // pixel are ignored.
    if (block.size() < tudo::kPictureHeaderBytes + count) throw SourceError(path.string() + " is shorter than its picture");
    picture.pixels.assign(block.begin() + tudo::kPictureHeaderBytes, block.begin() + ptrdiff_t(tudo::kPictureHeaderBytes + count));
    return picture;
}

// Copies a picture with its top left corner at (px, py). With masked set, colour 0 is see-through;
// without it, 0 is copied like any other colour.
void Put(Canvas& canvas, const Picture& picture, int px, int py, bool masked) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            int cx = px + x, cy = py + y;
            // Clipping by pixel is needed because tall pictures start above their cell: in the top
            // row py is as low as -16.
            if (cx < 0 || cy < 0 || cx >= kWidth || cy >= kHeight) continue;
            uint8_t colour = picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)];
            if (masked && colour == 0) continue;
            canvas.pixels[size_t(cy) * kWidth + size_t(cx)] = colour;
        }
}

struct MapArt {
    Picture tiles[menu::kMapTiles];
    Picture tall;
    Picture sets[2][7];
};

MapArt LoadMapArt(const BuildPaths& paths, const menu::MapData& data) {
    MapArt art;
    for (int t = 0; t < menu::kMapTiles; ++t) art.tiles[t] = LoadPicture(paths, data.tiles[t] + ".xao");
    art.tall = LoadPicture(paths, data.tall + ".hao");
    const std::string sets[2] = {data.objectSet1, data.objectSet2};
    // A set named "1" loads nothing, so its seven pictures stay empty and its letters draw only
    // their ground. Otherwise ".p1" to ".p7" serve the letters a to g or A to G in turn.
    for (int s = 0; s < 2; ++s)
        if (sets[s] != "1")
            for (int k = 0; k < 7; ++k) art.sets[s][k] = LoadPicture(paths, sets[s] + ".p" + std::to_string(k + 1));
    return art;
}

// The cell table of exploration; the tall tree and '.' get the ground
// under them, which the game leaves to whatever the view held before.
void DrawCell(Canvas& canvas, const MapArt& art, char cell, int px, int py) {
    // Letters map to tiles by their distance from the start of their range: 'k' gives 1 + 2 = tile
    // 3, 'K' gives 9 + 2 = tile 11.
    if (cell == ' ') Put(canvas, art.tiles[0], px, py, false);
    else if (cell >= 'i' && cell <= 'o') Put(canvas, art.tiles[1 + (cell - 'i')], px, py, false);
    else if (cell == '|') Put(canvas, art.tiles[8], px, py, false);
    else if (cell >= 'I' && cell <= 'O') Put(canvas, art.tiles[9 + (cell - 'I')], px, py, false);
    else if (cell == 'p' || cell == 'P') {
        // This covers the cell above as well, whatever was painted there, since the tile is not
        // masked.
        Put(canvas, art.tiles[9], px, py - kCellHeight, false);
        Put(canvas, art.tiles[cell == 'p' ? 8 : 9], px, py, false);
    } else if (cell == 'h') {
        Put(canvas, art.tiles[0], px, py, false);
        // The tree starts one cell higher and is masked, so the row above shows through around it.
        Put(canvas, art.tall, px, py - kCellHeight, true);
    } else if (cell >= 'a' && cell <= 'g') {
        Put(canvas, art.tiles[0], px, py, false);
        // Objects start 5 pixels to the right and 15 above their cell. Lower-case letters stand on
        // tile 0, upper-case ones on tile 7.
        Put(canvas, art.sets[0][cell - 'a'], px + 5, py - 15, true);
    } else if (cell >= 'A' && cell <= 'G') {
        Put(canvas, art.tiles[7], px, py, false);
        Put(canvas, art.sets[1][cell - 'A'], px + 5, py - 15, true);
    }
}

void Outline(Canvas& canvas, int x, int y, const MarkerKind& kind, uint8_t colour) {
    // Event cells count from 1. One outside the map gets no outline, though MarkEvents still lists
    // it.
    if (x < 1 || x > kCells || y < 1 || y > kCells) return;
    // Cell (3, 2) with inset 0 spans pixels 48..71 across and 16..31 down. The border is 2 pixels
    // thick, so at inset 6, where only 4 rows remain, the outline becomes a solid bar.
    int left = (x - 1) * kCellWidth + kind.inset, top = (y - 1) * kCellHeight + kind.inset;
    int right = x * kCellWidth - 1 - kind.inset, bottom = y * kCellHeight - 1 - kind.inset;
    for (int py = top; py <= bottom; ++py)
        for (int px = left; px <= right; ++px)
            if (px - left < 2 || right - px < 2 || py - top < 2 || bottom - py < 2)
                canvas.pixels[size_t(py) * kWidth + size_t(px)] = colour;
}

std::string Cell(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// Marks every event in use and lists it, one line each.
std::string MarkEvents(Canvas& canvas, const menu::MapData& data, const uint8_t (&colours)[kMarkers]) {
    std::ostringstream list;
    // In this and the following loops the slots count from 1 up to and including the limit, and x
    // = 0 marks a slot not in use.
    for (int k = 1; k <= menu::kMapExits; ++k) {
        const menu::MapExit& e = data.exits[k];
        if (e.x == 0) continue;
        Outline(canvas, e.x, e.y, kMarkerKinds[kExitMark], colours[kExitMark]);
        list << "exit " << Cell(e.x, e.y) << " to " << e.targetMap << " " << Cell(e.targetX, e.targetY) << "\n";
    }
    for (int k = 1; k <= menu::kMapStoryTriggers; ++k) {
        const menu::StoryTrigger& s = data.stories[k];
        if (s.x == 0) continue;
        Outline(canvas, s.x, s.y, kMarkerKinds[kStoryMark], colours[kStoryMark]);
        list << "story trigger " << Cell(s.x, s.y) << " story " << s.story << " stage " << s.stage << "\n";
    }
    for (int k = 1; k <= menu::kMapChestSpots; ++k) {
        const menu::ChestSpot& c = data.chests[k];
        if (c.x == 0) continue;
        Outline(canvas, c.x, c.y, kMarkerKinds[kChestMark], colours[kChestMark]);
        list << "chest " << Cell(c.x, c.y) << " chest " << c.chest << "\n";
    }
    for (int k = 1; k <= menu::kMapPeople; ++k) {
        const menu::PersonSpot& p = data.people[k];
        if (p.x == 0) continue;
        Outline(canvas, p.x, p.y, kMarkerKinds[kPersonMark], colours[kPersonMark]);
        list << "person " << Cell(p.x, p.y) << " person " << p.person << "\n";
    }
    for (int k = 1; k <= menu::kMapTalkSpots; ++k) {
        const menu::TalkSpot& t = data.talks[k];
        if (t.x == 0) continue;
        Outline(canvas, t.x, t.y, kMarkerKinds[kTalkMark], colours[kTalkMark]);
        list << "talk spot " << Cell(t.x, t.y) << " message " << t.message << "\n";
    }
    return list.str();
}

// The game's colours, 0..63 each, planar in paleta.pal, widened to 8 bits.
std::vector<PngColour> GameColours(const BuildPaths& paths) {
    std::filesystem::path path = paths.game / "paleta.pal";
    std::vector<uint8_t> block = tudo::MemoryImageBlock(path.string(), ReadHostFile(path));
    // Three planes of 512 bytes each; the check keeps the highest offset read, 1024 + 510, inside
    // the block.
    if (block.size() < 1536) throw SourceError(path.string() + " holds fewer than 256 colours");
    std::vector<PngColour> colours(256);
    auto wide = [&](size_t at) {
        int c = block[at] & 63;
        // Fills the low bits from the high ones, so that 63 becomes 255 rather than 252.
        return uint8_t(c << 2 | c >> 4);
    };
    // Each component takes two bytes, of which the first is read: colour 5 has its red at 10,
    // green at 522 and blue at 1034.
    for (size_t i = 0; i < 256; ++i) colours[i] = {wide(2 * i), wide(512 + 2 * i), wide(1024 + 2 * i)};
    return colours;
}

// The outlines take palette entries the drawn map does not use, so their
// colours are exact and no pixel of the map changes colour.
void PickMarkerColours(const Canvas& canvas, std::vector<PngColour>& palette, uint8_t (&colours)[kMarkers],
                       const std::string& mapName) {
    std::array<bool, 256> used{};
    for (uint8_t p : canvas.pixels) used[p] = true;
    // The search runs down from 255 and never hands out entry 0. If the map uses 255 and 253, the
    // exit gets 254 and the story trigger 252.
    int next = 255;
    for (int m = 0; m < kMarkers; ++m) {
        while (next > 0 && used[size_t(next)]) --next;
        if (next <= 0) throw SourceError("the map " + mapName + " uses every colour, leaving none for the outlines");
        colours[m] = uint8_t(next);
        palette[size_t(next)] = kMarkerKinds[m].colour;
        // Stepping on keeps the next kind from taking the same entry, as used is not updated here.
        --next;
    }
}

std::string Legend() {
    std::ostringstream text;
    text << "# Outlines, outermost first (red, green, blue 0..255):\n";
    for (const MarkerKind& kind : kMarkerKinds)
        text << "#   " << kind.name << ": " << int(kind.colour.red) << " " << int(kind.colour.green) << " "
             << int(kind.colour.blue) << ", " << kind.inset << " pixels inside the cell\n";
    // The cell size is written out here, so this text must change together with kCellWidth and
    // kCellHeight.
    text << "# Each cell is 24 x 16 pixels; cell (x, y) starts at pixel (24 (x - 1), 16 (y - 1)).\n";
    return text.str();
}

void DrawMap(const BuildPaths& paths, const std::string& name, const std::filesystem::path& pictures) {
    std::filesystem::path gridPath = paths.game / "map" / (name + ".map");
    std::vector<uint8_t> grid = tudo::MemoryImageBlock(gridPath.string(), ReadHostFile(gridPath));
    // The grid holds one byte a cell in rows of 100; anything after the first 10000 bytes is
    // ignored.
    if (grid.size() < size_t(kCells) * kCells) throw SourceError(gridPath.string() + " holds fewer than 10000 cells");
    std::filesystem::path dataPath = paths.game / "map" / (name + ".dat");
    std::vector<uint8_t> dataBytes = ReadHostFile(dataPath);
    menu::FieldReader reader = menu::FieldsOfText(dataPath.string(), std::string(dataBytes.begin(), dataBytes.end()));
    menu::MapData data = menu::ReadMapData(reader);

    MapArt art = LoadMapArt(paths, data);
    Canvas canvas;
    // Rows go from top to bottom because trees and objects reach up into the row above, which must
    // already be painted or its tiles would cover them. Cell (3, 2) is byte 102 of the grid and
    // starts at pixel (48, 16).
    for (int y = 1; y <= kCells; ++y)
        for (int x = 1; x <= kCells; ++x)
            DrawCell(canvas, art, char(grid[size_t(y - 1) * kCells + size_t(x - 1)]), (x - 1) * kCellWidth,
                     (y - 1) * kCellHeight);
    std::vector<PngColour> palette = GameColours(paths);
    uint8_t colours[kMarkers];
    // This belongs between painting and marking: it needs the finished cells to see which entries
    // are free, and MarkEvents needs its result.
    PickMarkerColours(canvas, palette, colours, name);
    std::string events = MarkEvents(canvas, data, colours);
    WriteIndexedPng((pictures / (name + ".png")).string(), kWidth, kHeight, canvas.pixels, palette);
    // Binary mode keeps the line ends as a bare "\n" on every platform.
    std::ofstream list(pictures / (name + ".txt"), std::ios::binary | std::ios::trunc);
    list << "# " << name << ".png: the map " << name << ".\n" << Legend() << events;
    // Closing first flushes the buffer, so the test below also catches a write that fails only at
    // the end.
    list.close();
    if (!list) throw SourceError("cannot write " + (pictures / (name + ".txt")).string());
}

}  // namespace

void DrawMaps(const BuildPaths& paths, const std::filesystem::path& pictures) {
    std::filesystem::create_directories(pictures);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(paths.game / "map"))
        if (entry.is_regular_file() && entry.path().extension() == ".map") names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the maps come in the same order on each run,
    // and so the first error too.
    std::sort(names.begin(), names.end());
    if (names.empty()) throw SourceError("no map was built in " + (paths.game / "map").string());
    for (const std::string& name : names) DrawMap(paths, name, pictures);
}

}  // namespace mkgame
