// State and data files written in code the way the game writes its
// numbers: one a line, a minus sign or a blank, the digits, one blank.
#pragma once
#include <initializer_list>
#include <string>

namespace testing_support {

inline std::string Numbers(std::initializer_list<long> values) {
    std::string text;
    for (long v : values) text += (v < 0 ? "" : " ") + std::to_string(v) + " \r\n";
    return text;
}

}  // namespace testing_support
