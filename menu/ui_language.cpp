/*
 * Reads the whole options file at each call, skips leading blanks and line breaks and tests the
 * first number; text that is not a number counts as 0.
 */
#include "menu/ui_language.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {

// Line 1 of "options.dat": 0 English, anything else Portuguese.
bool PortugueseChosen() {
    std::vector<uint8_t> bytes = tudo::ReadFileBytes("options.dat");
    std::string text(bytes.begin(), bytes.end());
    size_t start = text.find_first_not_of(" \r\n");
    if (start == std::string::npos) tudo::Fatal("options.dat holds no language line");
    return std::atoi(text.c_str() + start) != 0;
}

}  // namespace menu
