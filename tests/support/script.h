// The scan codes the tests press, and a builder of the input scripts that
// the headless machine plays (MORVANE_SCRIPT): one event a line, at a
// machine time in milliseconds.
#pragma once
#include <string>

namespace testing_support {

// PC scan codes, as the keyboard sends them. Written out here rather than
// taken from the game's own table, so a wrong code there shows in a test.
constexpr int kEsc = 1, kEnter = 28, kUp = 72, kLeft = 75, kRight = 77, kDown = 80, kDel = 83;

// Events in the order they are added; the caller keeps their times in order.
struct Script {
    std::string text;

    // Any line: "AT EVENT".
    Script& Line(int at, const std::string& event);
    // Holds the key from `at` for `holdMs` (0: pressed and released at once).
    Script& Press(int code, int at, int holdMs);
    // The pointer at (x, y) with the buttons held (1 left, 2 right, 3 both).
    Script& Mouse(int at, int x, int y, int buttons = 0);
    // An indexed PNG of the screen into `file`.
    Script& Shot(int at, const std::string& file);
    // Ends the session.
    Script& Stop(int at);
};

}  // namespace testing_support
