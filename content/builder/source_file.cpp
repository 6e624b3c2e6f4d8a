/*
 * Turns text files under content/ into lists of lines and gives the parsers common helpers for
 * taking those lines apart. ReadSourceFolder finds and sorts names, then hands each to ReadSource.
 * Callers strip a line's comment, split it into words and check numbers with ParseNumber. Problems
 * leave as SourceError through Fail, which takes a line index counted from 0 and prints it counted
 * from 1.
 */
#include "content/builder/source_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace mkgame {

SourceFile ReadSource(const BuildPaths& paths, const std::string& relative) {
    SourceFile file;
    file.name = "content/" + relative;
    std::ifstream in(paths.content / relative, std::ios::binary);
    if (!in) throw SourceError(file.name + ": missing source file");
    std::string line;
    while (std::getline(in, line)) {
        // Binary mode keeps the carriage return of a CRLF file, so it is dropped here and both
        // kinds of line ending give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        file.lines.push_back(line);
    }
    return file;
}

std::vector<SourceFile> ReadSourceFolder(const BuildPaths& paths, const std::string& folder, const std::string& ending) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(paths.content / folder, error)) {
        std::string name = entry.path().filename().string();
        // The name must be longer than the ending, which also keeps the subtraction below from
        // wrapping around.
        if (entry.is_regular_file() && name.size() > ending.size() &&
            name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
            names.push_back(name);
    }
    // A folder that can't be opened yields no entries, so the loop is skipped and the error
    // surfaces here.
    if (error) throw SourceError("content/" + folder + ": missing source folder");
    // Directory order differs between machines; name order keeps the build repeatable.
    std::sort(names.begin(), names.end());
    std::vector<SourceFile> files;
    for (const std::string& name : names) files.push_back(ReadSource(paths, folder + "/" + name));
    return files;
}

void Fail(const SourceFile& file, size_t lineIndex, const std::string& message) {
    throw SourceError(file.name + ":" + std::to_string(lineIndex + 1) + ": " + message);
}

void Fail(const SourceFile& file, const std::string& message) { throw SourceError(file.name + ": " + message); }

std::string StripComment(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        // "speed 50 # slow" becomes "speed 50", while "a#b" stays whole.
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) break;
        out += line[i];
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
    return out;
}

bool IsBlankOrComment(const std::string& line) { return SplitWords(StripComment(line)).empty(); }

std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

int ParseNumber(const SourceFile& file, size_t lineIndex, const std::string& word, int low, int high) {
    size_t used = 0;
    long value = 0;
    try {
        value = std::stol(word, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    // For "12x" stol uses 2 of 3 characters, so the word is refused; a word too large for long
    // arrives here with used at 0.
    if (used == 0 || used != word.size()) Fail(file, lineIndex, "\"" + word + "\" is not a number");
    if (value < low || value > high)
        Fail(file, lineIndex, word + " is outside " + std::to_string(low) + ".." + std::to_string(high));
    return int(value);
}

}  // namespace mkgame
