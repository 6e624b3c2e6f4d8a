/*
 * Builds the icon PNGs at two sizes from one text grid. MakeIcon reads the grid, widens the game
 * palette to 8 bits a channel, and calls WriteIcon for the grid as drawn and again for the doubled
 * one. WriteIcon encodes the pixels and has WithColourZeroClear splice a transparency chunk into
 * the finished bytes before they reach the disk. Any source or write problem ends the run with an
 * exception, so the smaller icon may already exist when the larger one fails.
 */
#include "content/builder/icon.h"

#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "content/builder/game_palette.h"
#include "content/builder/pixel_grid.h"
#include "content/builder/png_writer.h"

namespace mkgame {
namespace {

constexpr const char* kSource = "icon/morvane.txt";
constexpr int kLargestSide = 256;

// pixels holds width * height palette indexes, row by row.
struct Grid {
    int width = 0, height = 0;
    Bytes pixels;
};

// Key lines, then "icon WIDTH HEIGHT" and the grid's rows.
Grid ReadIconGrid(const SourceFile& file) {
    ColourKey key;
    // The first line that is neither blank, comment nor key must be the icon line, and the
    // function returns from there, so every key has to stand above the grid.
    for (size_t i = 0; i < file.lines.size(); ++i) {
        if (IsBlankOrComment(file.lines[i]) || ReadKeyLine(file, i, key)) continue;
        std::vector<std::string> words = SplitWords(StripComment(file.lines[i]));
        if (words.size() != 3 || words[0] != "icon") Fail(file, i, "expected \"key C N\" or \"icon WIDTH HEIGHT\"");
        Grid grid;
        grid.width = ParseNumber(file, i, words[1], 1, kLargestSide);
        grid.height = ParseNumber(file, i, words[2], 1, kLargestSide);
        grid.pixels = ReadGrid(file, i + 1, grid.width, grid.height, key);
        // With the icon line at index 10 and a height of 16, the rows are 11 to 26 and this check
        // starts at 27.
        for (size_t after = i + 1 + size_t(grid.height); after < file.lines.size(); ++after)
            if (!IsBlankOrComment(file.lines[after])) Fail(file, after, "nothing may follow the icon's grid");
        return grid;
    }
    Fail(file, "no \"icon WIDTH HEIGHT\" line and grid");
}

// Halving the coordinates makes each source pixel a 2 x 2 block: (4,2), (5,2), (4,3) and (5,3) all
// take their index from (2,1).
Grid Doubled(const Grid& grid) {
    Grid big{grid.width * 2, grid.height * 2, {}};
    big.pixels.resize(size_t(big.width) * size_t(big.height));
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            big.pixels[size_t(y) * size_t(big.width) + size_t(x)] =
                grid.pixels[size_t(y / 2) * size_t(grid.width) + size_t(x / 2)];
    return big;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Colour 0 is see-through: a tRNS chunk whose one entry gives index 0 no
// opacity (the rest stay opaque). It goes between PLTE and IDAT, that is
// after the signature, IHDR and the PLTE of `colours` entries.
std::vector<uint8_t> WithColourZeroClear(std::vector<uint8_t> png, size_t colours) {
    // The signature is 8 bytes and a chunk adds 12 around its data (length, type, CRC). For 256
    // colours that is 8 + 25 + 780 = 813.
    const size_t afterPalette = 8 + (12 + 13) + (12 + 3 * colours);
    // The size is tested first so that the iterators stay inside the data; the type name sits 4
    // bytes into the chunk, after its length. An extra chunk from the encoder would stop the build
    // here instead of misplacing the new one.
    if (png.size() < afterPalette + 8 || std::string(png.begin() + ptrdiff_t(afterPalette) + 4, png.begin() + ptrdiff_t(afterPalette) + 8) != "IDAT")
        throw SourceError("the icon's PNG does not have its pixels right after its palette");
    std::vector<uint8_t> chunk;
    // A PNG chunk's length counts its data only, here the single opacity byte.
    PutBigEndian(chunk, 1);
    const uint8_t body[] = {'t', 'R', 'N', 'S', 0};
    chunk.insert(chunk.end(), body, body + sizeof body);
    // The CRC covers the type and the data but not the length, which is why body holds just those
    // two.
    PutBigEndian(chunk, uint32_t(crc32(0, body, sizeof body)));
    png.insert(png.begin() + ptrdiff_t(afterPalette), chunk.begin(), chunk.end());
    return png;
}

void WriteIcon(const Grid& grid, const std::vector<PngColour>& palette, const std::filesystem::path& iconFolder) {
    const std::string side = std::to_string(grid.width) + "x" + std::to_string(grid.height);
    const std::filesystem::path folder = iconFolder / side / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SourceError("cannot make " + folder.string() + ": " + error.message());
    const std::filesystem::path file = folder / "morvane.png";
    std::vector<uint8_t> png = WithColourZeroClear(IndexedPng(grid.width, grid.height, grid.pixels, palette), palette.size());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    // Closing flushes the buffer, so the test below also sees a write that fails late.
    out.close();
    if (!out) throw SourceError("cannot write " + file.string());
}

}  // namespace

void MakeIcon(const BuildPaths& paths, const std::filesystem::path& iconFolder) {
    const Grid grid = ReadIconGrid(ReadSource(paths, kSource));
    std::vector<PngColour> palette;
    // Repeating the top two bits at the bottom stretches 0..63 over the full 0..255: 63 gives 252
    // | 3 = 255, 32 gives 128 | 2 = 130, and 0 stays 0.
    for (const DacColour& c : ReadGamePalette(paths))
        palette.push_back({uint8_t(c.red << 2 | c.red >> 4), uint8_t(c.green << 2 | c.green >> 4),
                           uint8_t(c.blue << 2 | c.blue >> 4)});
    WriteIcon(grid, palette, iconFolder);
    WriteIcon(Doubled(grid), palette, iconFolder);
}

}  // namespace mkgame
