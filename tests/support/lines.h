// The lines of a game text file, without their CR LF ends; a last line
// without its end is left out.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

std::vector<std::string> Lines(const std::string& text);

// A whole file, byte for byte; empty if it cannot be read.
std::string ReadAll(const std::filesystem::path& file);

}  // namespace testing_support
