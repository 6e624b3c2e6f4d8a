/*
 * Builds a timed input script, one line an event, in the order of the calls; each call returns the
 * same object, so they can be chained.
 */
#include "tests/support/script.h"

namespace testing_support {

Script& Script::Line(int at, const std::string& event) {
    text += std::to_string(at) + " " + event + "\n";
    return *this;
}

// Press(28, 100, 50) adds "100 key 28 down" and "150 key 28 up".
Script& Script::Press(int code, int at, int holdMs) {
    Line(at, "key " + std::to_string(code) + " down");
    return Line(at + holdMs, "key " + std::to_string(code) + " up");
}

Script& Script::Mouse(int at, int x, int y, int buttons) {
    return Line(at, "mouse " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(buttons));
}

Script& Script::Shot(int at, const std::string& file) { return Line(at, "shot " + file); }

Script& Script::Stop(int at) { return Line(at, "stop"); }

}  // namespace testing_support
