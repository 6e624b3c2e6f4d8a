// The lines of a game text file, without their CR LF ends; a last line
// without its end is left out.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

std::vector<std::string> Lines(const std::string& text);

}  // namespace testing_support
