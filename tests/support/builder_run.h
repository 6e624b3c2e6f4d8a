// The data builder mkgame as the tests run it, and scratch folders for what
// it writes.
#pragma once
#include <filesystem>
#include <string>

namespace testing_support {

// The built game directory: MORVANE_GAME, or beside the test's own folder
// when a test is run by hand.
std::filesystem::path GameDirectory();
// build/tools/mkgame beside the game directory.
std::filesystem::path Builder();

struct BuilderRun {
    int status = -1;
    std::string output;  // standard output and error together
};
BuilderRun RunBuilder(const std::string& arguments);

// A folder of its own in the temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testing_support
