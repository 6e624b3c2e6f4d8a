#include "tests/support/game_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tudo/journal.h"
#include "tudo/platform/testing.h"

namespace fs = std::filesystem;

namespace testing_support {

GameDir::GameDir() {
    previous_ = fs::current_path().string();
    std::string tmpl = (fs::temp_directory_path() / "morvane-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    fs::current_path(path_);
    tudo::platform::ResetMachineForTest();
    tudo::DropChange();
}

GameDir::~GameDir() {
    tudo::platform::ResetMachineForTest();
    tudo::DropChange();
    std::error_code ec;
    // The test's folder is left before it is removed. The error_code forms keep a failed cleanup
    // from throwing out of the destructor.
    fs::current_path(previous_, ec);
    fs::remove_all(path_, ec);
}

void GameDir::Write(const std::string& relative, const std::string& bytes) const {
    fs::path p = fs::path(path_) / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

void GameDir::Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    Write(relative, std::string(bytes.begin(), bytes.end()));
}

std::string GameDir::Read(const std::string& relative) const {
    std::ifstream in(fs::path(path_) / relative, std::ios::binary);
    if (!in) throw std::runtime_error("test could not read " + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool GameDir::Exists(const std::string& relative) const { return fs::exists(fs::path(path_) / relative); }

void CopyBuiltGame(const GameDir& dir) {
    const char* game = std::getenv("MORVANE_GAME");
    fs::copy(game ? game : "game", dir.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    fs::remove_all(fs::path(dir.path()) / "current");
    fs::create_directories(fs::path(dir.path()) / "current");
    for (const auto& e : fs::directory_iterator(fs::path(dir.path()) / "savegame"))
        if (e.path().filename() != "0.sav") fs::remove_all(e.path());
}

std::string LauncherWithStandIns(const GameDir& dir) {
    const fs::path folder = fs::path(dir.path()) / "bin";
    fs::create_directories(folder);
    // MORVANE_BIN and MORVANE_TEST_BIN must both be set. copy_file throws when its target exists,
    // so this can be called once per directory.
    fs::copy_file(fs::path(std::getenv("MORVANE_BIN")) / "main", folder / "main");
    for (const char* role : {"roam", "fight", "history", "savegame", "setup"})
        fs::copy_file(fs::path(std::getenv("MORVANE_TEST_BIN")) / (std::string("standin_") + role), folder / role);
    return folder.string();
}

std::vector<std::string> StandInLog(const GameDir& dir) {
    std::vector<std::string> runs;
    // Read throws for a file it cannot open, so a log that was never written is handled first.
    if (!dir.Exists("standin.log")) return runs;
    std::istringstream in(dir.Read("standin.log"));
    for (std::string line; std::getline(in, line);) runs.push_back(line);
    return runs;
}

std::vector<uint8_t> MemoryImage(const std::vector<uint8_t>& data) {
    // The byte count is stored low byte first in 16 bits, so data may hold at most 65535 bytes.
    std::vector<uint8_t> out = {0xFD, 0, 0xA0, 0, 0, uint8_t(data.size() & 0xFF), uint8_t(data.size() >> 8)};
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> PictureImage(int width, int height, const std::vector<uint8_t>& pixels) {
    // The four header bytes count as data. A 320 by 200 picture stores its width as 2560 (00h
    // 0Ah), and its 64000 pixels make a byte count of 64004 (04h FAh).
    std::vector<uint8_t> data = {uint8_t((width * 8) & 0xFF), uint8_t((width * 8) >> 8), uint8_t(height & 0xFF),
                                 uint8_t(height >> 8)};
    data.insert(data.end(), pixels.begin(), pixels.end());
    return MemoryImage(data);
}

}  // namespace testing_support
