// Damaged copies of good game files for the robustness tests: a game
// directory holding the built game and the new game's state, and a seeded
// mutator that cuts, flips and replaces values with hostile ones. Every
// loader must then either work or end with a FatalError; anything else
// (a crash, a sanitizer report, another exception) fails the test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "menu/formats/slot_archive.h"
#include "tests/support/game_dir.h"
#include "tudo/fatal.h"
#include "tudo/files.h"

namespace robustness {

namespace fs = std::filesystem;

// The built game copied into a fresh game directory, with "current\"
// unpacked from the new game's slot.
struct BuiltGame {
    testing_support::GameDir dir;

    BuiltGame() {
        const char* game = std::getenv("MORVANE_GAME");
        fs::copy(game ? game : "game", dir.path(), fs::copy_options::recursive);
        std::vector<menu::SlotFile> files;
        std::string why;
        std::vector<uint8_t> archive = tudo::ReadFileBytes("savegame\\0.sav");
        if (!menu::DecodeSlotArchive(archive, files, why)) ADD_FAILURE() << "new game slot: " << why;
        for (const menu::SlotFile& file : files) dir.Write("current/" + file.name, file.bytes);
    }
};

// Values a hostile file puts where a number or a name belongs.
inline const std::vector<std::string>& HostileValues() {
    static const std::vector<std::string> values = {
        "0",     "-1",    "-2",      "101",        "-101",   "32767",  "-32768", "99999999999", "9",
        "100",   "255",   "1000",    "2147483647", "\"\"",   "..\\x",  "\\abs",  "/etc/passwd", "c:x",
        "a.b.c", "_\"x\"", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",  "1,2",  "-",      "2",
    };
    return values;
}

// Mutation `n` of `good`, the same bytes for the same seed and n.
inline std::vector<uint8_t> Mutate(const std::vector<uint8_t>& good, uint32_t seed, int n, bool text) {
    std::mt19937 rng(seed * 7919u + uint32_t(n));
    std::vector<uint8_t> bytes = good;
    auto pick = [&](size_t limit) { return limit == 0 ? size_t(0) : size_t(rng() % limit); };
    const int kind = int(rng() % (text ? 4 : 3));
    if (kind == 0) {
        bytes.resize(pick(bytes.size() + 1));
    } else if (kind == 1) {
        for (int k = 1 + int(rng() % 4); k > 0 && !bytes.empty(); --k) bytes[pick(bytes.size())] ^= uint8_t(1 + rng() % 255);
    } else if (kind == 2 && !text) {
        // A header word or an early byte set to an extreme.
        for (int k = 1 + int(rng() % 3); k > 0 && !bytes.empty(); --k)
            bytes[pick(std::min<size_t>(bytes.size(), 16))] = uint8_t(rng() % 2 ? 0xFF : 0x00);
    } else {
        // One to three values (between commas or line ends) replaced.
        for (int k = 1 + int(rng() % 3); k > 0; --k) {
            std::vector<size_t> starts = {0};
            for (size_t i = 0; i < bytes.size(); ++i)
                if (bytes[i] == ',' || bytes[i] == '\n') starts.push_back(i + 1);
            size_t begin = starts[pick(starts.size())], end = begin;
            while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '\r' && bytes[end] != '\n') ++end;
            const std::string& value = HostileValues()[pick(HostileValues().size())];
            bytes.erase(bytes.begin() + long(begin), bytes.begin() + long(end));
            bytes.insert(bytes.begin() + long(begin), value.begin(), value.end());
        }
    }
    return bytes;
}

// Writes `count` mutations of the game file `relative` over it, one at a
// time, and runs `use` on each; the good file is put back at the end.
// Returns how many of them the loaders refused with a FatalError.
inline int EachMutation(testing_support::GameDir& dir, const std::string& relative, uint32_t seed, int count,
                        bool text, const std::function<void()>& use) {
    const std::string good = dir.Read(relative);
    const std::vector<uint8_t> goodBytes(good.begin(), good.end());
    int refused = 0;
    for (int n = 0; n < count; ++n) {
        dir.Write(relative, Mutate(goodBytes, seed, n, text));
        try {
            use();
        } catch (const tudo::FatalError& error) {
            ++refused;
            EXPECT_FALSE(std::string(error.what()).empty()) << relative << " mutation " << n;
        } catch (const std::exception& error) {
            ADD_FAILURE() << relative << " mutation " << n << ": " << error.what();
        }
    }
    dir.Write(relative, good);
    return refused;
}

}  // namespace robustness
