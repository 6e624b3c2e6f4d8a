// The keys the window keeps for itself, and game controllers as keys: the
// d-pad and the left stick are arrows (the stick with a dead zone that
// holds), A and Start Enter, B Escape, every pad counting, a pad that goes
// away letting go of what only it held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tudo/platform/pad_keys.h"
#include "tudo/platform/window_keys.h"

namespace tudo::platform {
namespace {

// A table pins what each scan code gives with and without Alt, then a loop checks that codes the
// game reads come back as kNone.
TEST(WindowKeys, TheWindowKeepsOnlyKeysTheGameNeverReads) {
    struct Case {
        uint8_t code;
        bool alt;
        WindowKey want;
    };
    // Alt decides for 23 and 31, which are kNone without it, while 87 is fullscreen either way. 56
    // is the Alt key itself, reported as kAlt.
    const Case cases[] = {
        {87, false, WindowKey::kFullscreen}, {87, true, WindowKey::kFullscreen},
        {28, true, WindowKey::kFullscreen},  {88, false, WindowKey::kScreenshot},
        {23, true, WindowKey::kInteger},     {17, true, WindowKey::kWide},
        {31, true, WindowKey::kLook},        {56, false, WindowKey::kAlt},
        {23, false, WindowKey::kNone},       {31, false, WindowKey::kNone},
    };
    for (const Case& c : cases) {
        // The cast to int matters for the message: a uint8_t would be streamed as a character, not
        // a number.
        EXPECT_EQ(WindowKeyFor(c.code, c.alt), c.want) << int(c.code) << (c.alt ? " with Alt" : "");
    }
    // What the game reads stays the game's, Alt held or not.
    for (uint8_t code : {1, 28, 72, 75, 77, 80, 83, 68})
        for (bool alt : {false, true}) {
            // Alt with 28 is the one pair here that the window takes, as the table above expects;
            // 28 alone must still be kNone.
            if (code == 28 && alt) continue;
            EXPECT_EQ(WindowKeyFor(code, alt), WindowKey::kNone) << int(code) << (alt ? " with Alt" : "");
        }
}

// Keeps the order of the changes, so the expected texts pin that too. No changes give an empty
// string.
std::string Show(const std::vector<PadKeyChange>& changes) {
    std::string text;
    for (const PadKeyChange& c : changes)
        text += (text.empty() ? "" : " ") + std::to_string(c.code) + (c.down ? "v" : "^");
    return text;
}

// Negative y is up and negative x is left: Stick(0, -30000) is expected to hold 72.
PadState Stick(int x, int y) {
    PadState s;
    s.stickX = x, s.stickY = y;
    return s;
}

PadState Buttons(bool up, bool down, bool left, bool right, bool a, bool b, bool start) {
    PadState s;
    s.up = up, s.down = down, s.left = left, s.right = right, s.a = a, s.b = b, s.start = start;
    return s;
}

// Pads in turn, each step a pad's state (or its removal) and the key
// changes it gives: "72v" is up pressed, "28^" Enter let go.
TEST(PadKeys, PadsAreArrowsEnterAndEscape) {
    // A state is the pad's whole state at that step, not a difference from the one before, so a
    // button left out counts as let go.
    struct Step {
        int pad;
        bool gone;
        PadState state;
        const char* want;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const PadState rest;
    // Up from the d-pad and the stick at once, which neither helper can build alone.
    PadState upTwice = Stick(0, -30000);
    upTwice.up = true;
    // Releases come before presses: swinging from up-right to down-left gives "72^ 77^ 80v 75v".
    // The dead zone depends on what is held: 12000 presses nothing from rest but keeps 77 once
    // 17000 has pressed it, and to the left -9001 still holds while -9000 lets go.
    const Case cases[] = {
        {"the d-pad", {{1, false, Buttons(1, 0, 0, 0, 0, 0, 0), "72v"},
                       {1, false, Buttons(0, 1, 0, 0, 0, 0, 0), "72^ 80v"},
                       {1, false, Buttons(0, 0, 1, 1, 0, 0, 0), "80^ 75v 77v"},
                       {1, false, rest, "75^ 77^"}}},
        {"A and Start are both Enter", {{1, false, Buttons(0, 0, 0, 0, 1, 0, 0), "28v"},
                                        {1, false, Buttons(0, 0, 0, 0, 1, 0, 1), ""},
                                        {1, false, Buttons(0, 0, 0, 0, 0, 0, 1), ""},
                                        {1, false, Buttons(0, 0, 0, 0, 0, 1, 0), "28^ 1v"}, {1, false, rest, "1^"}}},
        {"the stick's dead zone holds", {{1, false, Stick(12000, 0), ""}, {1, false, Stick(17000, 0), "77v"},
                                         {1, false, Stick(12000, 0), ""}, {1, false, Stick(8000, 0), "77^"},
                                         {1, false, Stick(-16001, 0), "75v"}, {1, false, Stick(-9001, 0), ""},
                                         {1, false, Stick(-9000, 0), "75^"}}},
        {"diagonals are two arrows", {{1, false, Stick(23170, -23170), "72v 77v"},
                                      {1, false, Stick(-23170, 23170), "72^ 77^ 80v 75v"},
                                      {1, false, Stick(0, 32767), "75^"}, {1, false, Stick(0, -32768), "80^ 72v"}}},
        {"d-pad and stick the same way", {{1, false, Buttons(1, 0, 0, 0, 0, 0, 0), "72v"},
                                          {1, false, upTwice, ""},
                                          {1, false, Stick(0, -30000), ""}, {1, false, rest, "72^"}}},
        {"two pads hold a key together", {{1, false, Buttons(0, 0, 0, 0, 1, 0, 0), "28v"},
                                          {2, false, Buttons(0, 0, 0, 0, 1, 0, 0), ""},
                                          {1, false, rest, ""}, {2, false, rest, "28^"}}},
        {"a pad pulled out lets go of what it held", {{1, false, Buttons(0, 0, 1, 0, 1, 0, 0), "75v 28v"},
                                                      {2, false, Buttons(0, 0, 1, 0, 0, 0, 0), ""},
                                                      {1, true, rest, "28^"}, {2, true, rest, "75^"},
                                                      {2, true, rest, ""}}},
        {"a pad back after it went starts afresh", {{1, false, Stick(20000, 0), "77v"}, {1, true, rest, "77^"},
                                                    {1, false, Stick(12000, 0), ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case but shared by its steps, since held keys and the stick's dead zone
        // depend on the steps before.
        Pads pads;
        int n = 0;
        for (const Step& s : c.steps) {
            ++n;
            // For a removal the step's state is not used; the pad number alone says whose keys to
            // let go.
            const auto changes = s.gone ? PadGone(pads, s.pad) : PadMoved(pads, s.pad, s.state);
            EXPECT_EQ(Show(changes), s.want) << "step " << n;
        }
    }
}

}  // namespace
}  // namespace tudo::platform
