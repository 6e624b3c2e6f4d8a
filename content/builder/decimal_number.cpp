/*
 * Reads one word as a number and checks its inclusive range, handing both kinds of error to Fail
 * with the file and line.
 */
#include "content/builder/decimal_number.h"

#include <sstream>

namespace mkgame {

double ParseDecimal(const SourceFile& file, size_t lineIndex, const std::string& word, double low, double high) {
    // The classic locale, so a build under any language reads "0.5" alike.
    std::istringstream in(word);
    in.imbue(std::locale::classic());
    double value = 0;
    in >> value;
    // The peek rejects leftovers: "1.5s" reads as 1.5 but still has an "s" behind it.
    if (word.empty() || !in || in.peek() != std::char_traits<char>::eof())
        Fail(file, lineIndex, "\"" + word + "\" is not a number");
    if (value < low || value > high) {
        std::ostringstream range;
        range.imbue(std::locale::classic());
        range << low << ".." << high;
        Fail(file, lineIndex, word + " is outside " + range.str());
    }
    return value;
}

}  // namespace mkgame
