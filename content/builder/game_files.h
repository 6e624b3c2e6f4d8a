// The file forms the game reads, written into the game directory.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/builder/source_file.h"

namespace mkgame {

using Bytes = std::vector<uint8_t>;

void PutWord(Bytes& out, int value);   // 16-bit little-endian

// The game's memory-image and picture forms (tudo/picture_file.h); a block
// too big for a memory image is a source error.
Bytes MemoryImage(const Bytes& data);
Bytes PictureData(int width, int height, const Bytes& pixels);

// Writes a file of the game directory by its DOS name ("gif\mouse.p1"),
// in lower case as the game creates its files, making its folders.
// Where a game file of that DOS name lands in the game directory being
// built: each part in lower case, as the game creates its files.
std::filesystem::path HostPathOf(const BuildPaths& paths, const std::string& dosName);
void WriteGameFile(const BuildPaths& paths, const std::string& dosName, const Bytes& bytes);
void WriteGameFile(const BuildPaths& paths, const std::string& dosName, const std::string& text);
void MakeGameFolder(const BuildPaths& paths, const std::string& dosName);

// A text value of a data catalogue on its own line, written so that the
// game's field reader gives it back whole: quoted when it holds a comma,
// would lose a leading or trailing blank, or is empty (so that the empty
// value stands out in the file and cannot be taken for a skipped line).
std::string CatalogueValueLine(const std::string& value);

}  // namespace mkgame
