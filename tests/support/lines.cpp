/*
 * Cuts text at each LF and drops every CR, even one in mid-line; ReadAll supplies the untouched
 * bytes.
 */
#include "tests/support/lines.h"

#include <fstream>
#include <iterator>

namespace testing_support {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // Whatever follows the last LF is still in line and is dropped here.
    return lines;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testing_support
