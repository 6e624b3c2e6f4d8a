// The three lines of the message window as the sources store them: every
// character must have a glyph, an accent stands in front of its vowel, and
// a line fits the window.
#pragma once
#include <string>

#include "content/builder/source_file.h"

namespace mkgame {

// The first line starts on the frame, one cell left of the other two, so
// its first cell is a blank (or the "_" that chains a message).
constexpr int kFirstLineCells = 39;
constexpr int kLineCells = 38;

// Checks line `index` (0..2) of a window at line `at` of `file` and returns
// the number of cells it takes. `chainMark` lets a first line open with "_".
int CheckWindowLine(const SourceFile& file, size_t at, const std::string& text, int index, bool chainMark);

}  // namespace mkgame
