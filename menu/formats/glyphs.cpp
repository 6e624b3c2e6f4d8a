/*
 * Maps a character to its font cell through four consecutive runs.
 */
#include "menu/formats/glyphs.h"

namespace menu {

namespace {

// The position here sets the cell: '.' is 62 and '~' is 81.
constexpr char kPunctuation[] = ".,!?()@#$/*-+=:;`'^~";

}  // namespace

int16_t GlyphNumber(char c) {
    if (c >= 'A' && c <= 'Z') return int16_t(c - 'A');
    if (c >= 'a' && c <= 'z') return int16_t(26 + c - 'a');
    if (c >= '0' && c <= '9') return int16_t(52 + c - '0');
    for (int i = 0; kPunctuation[i]; ++i)
        if (kPunctuation[i] == c) return int16_t(62 + i);
    return -1;
}

}  // namespace menu
