// Decimal numbers in sources ("0.075", "1.5"): lengths in seconds and beats.
#pragma once
#include <string>

#include "content/builder/source_file.h"

namespace mkgame {

// The whole word as a decimal number in [low, high], or an error at that line.
double ParseDecimal(const SourceFile& file, size_t lineIndex, const std::string& word, double low, double high);

}  // namespace mkgame
