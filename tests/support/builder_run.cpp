/*
 * Locates the built game directory and the mkgame tool beside it, runs that tool through a shell
 * with its output captured, and provides scratch folders that last as long as their object.
 */
#include "tests/support/builder_run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testing_support {

fs::path GameDirectory() {
    const char* game = std::getenv("MORVANE_GAME");
    // A test at build/tests/foo resolves to build/game.
    return game ? fs::path(game) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

fs::path Builder() { return GameDirectory().parent_path() / "tools" / "mkgame"; }

BuilderRun RunBuilder(const std::string& arguments) {
    BuilderRun run;
    FILE* pipe = popen((Builder().string() + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> chunk;
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) run.output.append(chunk.data(), n);
    // This is the raw wait status, so on Linux an exit code of 1 reads as 256.
    run.status = pclose(pipe);
    return run;
}

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "mkgame-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace testing_support
