// A readable source under content/, kept line by line so that every
// complaint about it can name the file and the line.
#pragma once
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkgame {

// Thrown for anything wrong in a source; main prints it and fails the build.
struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SourceFile {
    std::string name;                 // as shown in messages: "content/fonts/fonte.txt"
    std::vector<std::string> lines;   // without line ends; lines[0] is line 1
};

// Where the sources are read from and the game directory is written to.
struct BuildPaths {
    std::filesystem::path content;
    std::filesystem::path game;
};

// Reads content/<relative>; a missing file is an error naming it.
SourceFile ReadSource(const BuildPaths& paths, const std::string& relative);
// Every file of one folder under content/ with the given ending, in name order.
std::vector<SourceFile> ReadSourceFolder(const BuildPaths& paths, const std::string& folder, const std::string& ending);

[[noreturn]] void Fail(const SourceFile& file, size_t lineIndex, const std::string& message);
[[noreturn]] void Fail(const SourceFile& file, const std::string& message);

// A directive line: blank or "#" comment lines are empty; an inline comment
// begins at a "#" that follows a blank.
bool IsBlankOrComment(const std::string& line);
std::string StripComment(const std::string& line);
std::vector<std::string> SplitWords(const std::string& text);
// A whole decimal number in [low, high], or an error at that line.
int ParseNumber(const SourceFile& file, size_t lineIndex, const std::string& word, int low, int high);

}  // namespace mkgame
