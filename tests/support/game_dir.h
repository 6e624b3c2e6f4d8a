// A fresh, empty game directory for one test, made the working directory
// while the test runs, with a fresh headless machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

class GameDir {
public:
    GameDir();
    ~GameDir();
    GameDir(const GameDir&) = delete;
    GameDir& operator=(const GameDir&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file by host path relative to the game directory, making folders.
    void Write(const std::string& relative, const std::string& bytes) const;
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) const;
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
    std::string previous_;
};

// Copies the built game directory (MORVANE_GAME) into the test's, leaving
// out whatever a player left in it: current\ empty, only the new game's slot.
void CopyBuiltGame(const GameDir& dir);

// The launcher in a folder of its own under the test's game directory, with
// the tests' stand-ins under the names of the programs it runs, since it
// finds them next to itself. Returns the folder.
std::string LauncherWithStandIns(const GameDir& dir);

// What the stand-ins were started as, one line a start ("roam", "savegame
// L0"), from the log they append to in the game directory; empty if none ran.
std::vector<std::string> StandInLog(const GameDir& dir);

// A memory-image file: FDh, segment, offset, byte count, then the bytes.
std::vector<uint8_t> MemoryImage(const std::vector<uint8_t>& data);
// A picture (width field 8 x w, height h, pixels) in memory-image form.
std::vector<uint8_t> PictureImage(int width, int height, const std::vector<uint8_t>& pixels);

}  // namespace testing_support
