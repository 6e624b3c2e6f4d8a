// Memory-image files read into raw memory (fonts and map grids are read this
// way): the block lands inside its room and is exactly the file's bytes, or
// the file is refused.
#include <cstring>

#include "tests/fuzz/fuzz_support.h"
#include "tudo/picture.h"
#include "tudo/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    fuzz::WriteGameFile("gif/fuzz.img", data, size);
    std::vector<uint8_t> block;
    if (fuzz::ReadsOrRefuses("ReadMemoryImage", [&] { block = tudo::ReadMemoryImage("gif\\fuzz.img"); })) {
        fuzz::Require(size >= 7 && data[0] == 0xFD, "a file without the memory-image header was read");
        const size_t count = size_t(data[5]) | size_t(data[6]) << 8;
        fuzz::Require(block.size() == count, "the block is not the byte count of the header");
        fuzz::Require(block.empty() || std::memcmp(block.data(), data + 7, count) == 0,
                      "the block is not the bytes after the header");
    }
    for (size_t room : {size_t(0), size_t(1), size_t(100), size_t(10000)}) {
        fuzz::GuardedBuffer buffer(room);
        const bool read = fuzz::ReadsOrRefuses("LoadImage", [&] { tudo::LoadImage("gif\\fuzz.img", buffer.data(), room); });
        buffer.RequireGuards("LoadImage into " + std::to_string(room) + " bytes");
        fuzz::Require(!read || block.size() <= room, "a block larger than its room was loaded");
    }
    return 0;
}
