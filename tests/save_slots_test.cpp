/*
 * Runs the slot chooser against scripted keys and clicks, then checks the slot number it returns
 * and the text left on the screen. Each case builds a fresh game folder, writes its label files
 * there and starts the script before calling the chooser, which takes its input from it. Esc gives
 * 0.
 */
#include <gtest/gtest.h>

#include "menu/save_slots.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/fatal.h"

namespace {

using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;
using ui_fixtures::ReadCells;
using ui_fixtures::Script;
using ui_fixtures::UiGame;

// One string per character, to match what ReadCells returns. A space reads back as an empty
// string, so text with spaces can't be compared through this.
std::vector<std::string> Cells(const std::string& text) {
    std::vector<std::string> cells;
    for (char c : text) cells.push_back(std::string(1, c));
    return cells;
}

TEST(ChooseSaveSlot, WithoutLabelFilesShowsNineDashesAndEnterTakesSlot1) {
    UiGame game;
    Script script;
    script.Press(kEnter);
    game.Start(script);
    EXPECT_EQ(menu::ChooseSaveSlot(), 1);
    for (int i = 1; i <= 9; ++i) EXPECT_EQ(ReadCells(123, 18 + 10 * (i - 1), 7), Cells("-")) << i;
}

TEST(ChooseSaveSlot, ShowsEachLabelUpToItsFirstComma) {
    UiGame game;
    game.dir.Write("savegame/2.ide", "Forest,level 3\r\nmore\r\n");
    game.dir.Write("savegame/5.ide", "\"Cave, deep\"\r\n");
    Script script;
    script.Press(kEsc);
    game.Start(script);
    EXPECT_EQ(menu::ChooseSaveSlot(), 0);
    EXPECT_EQ(ReadCells(123, 28, 7), Cells("Forest"));
    // The quotes keep the comma inside the label. Slot 5 is drawn at 18 + 10 * 4 = 58.
    EXPECT_EQ(ReadCells(123, 58, 7), (std::vector<std::string>{"C", "a", "v", "e", ",", "", "d", "e", "e", "p"}));
    EXPECT_EQ(ReadCells(123, 38, 7), Cells("-"));
}

TEST(ChooseSaveSlot, AnswersClicks) {
    struct Case {
        const char* what;
        std::function<void(Script&)> input;
        int16_t expected;
    } cases[] = {
        {"click at (200, 52)", [](Script& s) { s.Click(200, 52); }, 4},
        {"click at (100, 52) is outside", [](Script& s) { s.Click(100, 52); }, 0},
        {"click at (111, 100)", [](Script& s) { s.Click(111, 100); }, 9},
        {"click below the list takes the highlight", [](Script& s) { s.Press(kDown).Press(kDown).Click(200, 105); }, 3},
    };
    // The closing Esc ends a run whose click was ignored, giving 0. The click at y 52 falls in the
    // row starting at 48, slot 4.
    for (const Case& c : cases) {
        UiGame game;
        Script script;
        c.input(script);
        script.Press(kEsc);
        game.Start(script);
        EXPECT_EQ(menu::ChooseSaveSlot(), c.expected) << c.what;
    }
}

// A label file that exists but is empty is an error, unlike a missing one, which shows a dash.
TEST(ChooseSaveSlot, EmptyLabelFileStopsTheProgram) {
    UiGame game;
    game.dir.Write("savegame/7.ide", "");
    Script script;
    game.Start(script);
    try {
        menu::ChooseSaveSlot();
        ADD_FAILURE() << "an empty label was shown";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("savegame\\7.ide"), std::string::npos) << e.what();
    }
}

}  // namespace
