/*
 * Runs the menu widgets, the message windows and the mouse pointer against a scratch game and
 * checks what they return, draw and leave behind. Most tests queue keys and clicks in a Script,
 * hand it to UiGame::Start and then call the widget, which takes its input from that queue;
 * results are read from its return value, from screen memory at 320 bytes a row, or from the
 * trace. Screen, widget state and environment variables are shared by the whole process, so tests
 * that change a flag or variable put it back. The Messages fixture adds a portrait and two small
 * catalogues for the tests of message text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "menu/menus.h"
#include "menu/formats/message_catalogue.h"
#include "menu/messages.h"
#include "menu/mouse_cursor.h"
#include "menu/save_slots.h"
#include "menu/waits.h"
#include "menu/widget_state.h"
#include "menu/windows.h"
#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/fatal.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/platform/audio.h"
#include "tudo/platform/machine.h"
#include "tudo/platform/testing.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace {

using testing_support::GameDir;
using testing_support::kDel;
using testing_support::kDown;
using testing_support::kEnter;
using testing_support::kEsc;
using testing_support::kUp;
using ui_fixtures::ReadCells;
using ui_fixtures::Script;
using ui_fixtures::UiGame;

// The corner is (50, 40), and the click cases count their offsets from it. The answer is the
// entry's number from 1, or 0 for a cancelled menu. Entries past the count are passed as empty
// strings.
int16_t Small3() { return menu::SmallMenu(3, 50, 40, "One", "Two", "Three", "", ""); }
int16_t List4() { return menu::ListMenu(4, "One", "Two", "Three", "Four", "", "", "", "", ""); }

struct InputCase {
    const char* what;
    std::function<int16_t()> widget;
    std::function<void(Script&)> input;
    // Entries count from 1; 0 stands for a cancel and also for input that hit nothing.
    int16_t expected;
};

// Every script ends with Escape, so input the widget should ignore shows as 0.
TEST(Widgets, AnswerTheirKeysAndClicks) {
    // The rows are ten pixels high: with the menu at y 40, clicks at y 45, 55 and 65 give 1, 2 and
    // 3, and 75 is already outside. Sideways the limits are x - 9 and x + 54, so 41 and 104 count
    // while 40 and 105 do not. The cancel cases put an Enter after the cancelling input: had that
    // input been ignored, the Enter would have chosen an entry and the answer would not be 0. The
    // list takes a click at y 100, below its last row, as entry 4.
    const InputCase cases[] = {
        {"small: click at y + 25", Small3, [](Script& s) { s.Click(60, 65); }, 3},
        {"small: click at y + 35 is outside", Small3, [](Script& s) { s.Click(60, 75); }, 0},
        {"small: click at x - 9", Small3, [](Script& s) { s.Click(41, 45); }, 1},
        {"small: click at x - 10 is outside", Small3, [](Script& s) { s.Click(40, 45); }, 0},
        {"small: click at x + 54", Small3, [](Script& s) { s.Click(104, 55); }, 2},
        {"small: click at x + 55 is outside", Small3, [](Script& s) { s.Click(105, 55); }, 0},
        {"small: right button cancels", Small3, [](Script& s) { s.Click(60, 65, 2).Press(kEnter); }, 0},
        {"small: Delete cancels", Small3, [](Script& s) { s.Press(kDel).Press(kEnter); }, 0},
        {"small: Down, Down, Enter", Small3, [](Script& s) { s.Press(kDown).Press(kDown).Press(kEnter); }, 3},
        {"small: Down stops at the last", Small3,
         [](Script& s) { s.Press(kDown).Press(kDown).Press(kDown).Press(kDown).Press(kEnter); }, 3},
        {"small: Up stops at the first", Small3, [](Script& s) { s.Press(kUp).Press(kEnter); }, 1},
        {"list: click at (250, 100)", List4, [](Script& s) { s.Click(250, 100); }, 4},
        {"list: click at (250, 150) takes the highlight", List4,
         [](Script& s) { s.Press(kDown).Click(250, 150); }, 2},
        {"list: click at x 150 is outside", List4, [](Script& s) { s.Click(150, 30); }, 0},
        {"list: click on the second row", List4, [](Script& s) { s.Click(191, 30); }, 2},
        {"yes/no: click at (290, 130)", menu::AskYesNo, [](Script& s) { s.Click(290, 130); }, 1},
        {"yes/no: click at (290, 140)", menu::AskYesNo, [](Script& s) { s.Click(290, 140); }, 2},
        {"yes/no: click at (290, 150) is outside", menu::AskYesNo, [](Script& s) { s.Click(290, 150); }, 0},
        {"yes/no: Escape", menu::AskYesNo, [](Script& s) { s.Press(kEsc).Press(kEnter); }, 0},
    };
    for (const InputCase& c : cases) {
        // A new game for each case, so no key, pointer or handler carries over from the one
        // before.
        UiGame game;
        Script script;
        c.input(script);
        script.Press(kEsc);
        game.Start(script);
        EXPECT_EQ(c.widget(), c.expected) << c.what;
        // This and the next check hold for both ways out, a choice and a cancel: the widget has to
        // take down its pointer and its keyboard handler before it returns.
        EXPECT_FALSE(ui_fixtures::PointerOnScreen()) << c.what << ": the pointer was left on the screen";
        EXPECT_EQ(tudo::platform::M().handlerInstalled, 0) << c.what << ": the keyboard handler was left installed";
    }
}

TEST(Widgets, EnterHeldWhenAMenuOpensDoesNotSelect) {
    UiGame game;
    Script script;
    // The key is down from time 0 and held for 800, so it is still down when the menu starts to
    // poll. Taken as a new press it would choose entry 1; the 0 expected below can only come from
    // the Escape.
    script.events.Press(kEnter, 0, 800);
    script.Press(kEsc);
    game.Start(script);
    tudo::InstallKeyboard();  // the caller's handler saw the Enter that opened the menu
    EXPECT_EQ(Small3(), 0);
}

struct FrameCase {
    const char* what;
    std::function<void()> draw;
    // The corners are themselves outline pixels. A frame for n entries ends 10n + 5 below its top:
    // three entries from y 40 end at 75, four from y 15 at 60.
    int x1, y1, x2, y2;                  // the final frame's outer corners
    // Menu text starts three pixels in from the corner and goes down ten a row, so the third entry
    // of the menu at (50, 40) stands at (53, 63). The label box differs: its text is only two
    // pixels below the top.
    int textX, textY;                    // where the given entry or line is drawn
    std::vector<std::string> cells;
};

TEST(Widgets, FramesAndEntriesStandWhereTheyBelong) {
    const FrameCase cases[] = {
        {"small menu", [] { Small3(); }, 50, 40, 118, 75, 53, 63, {"T", "h", "r", "e", "e"}},
        {"list menu", [] { List4(); }, 200, 15, 298, 60, 203, 48, {"F", "o", "u", "r"}},
        {"yes/no", [] { menu::AskYesNo(); }, 280, 123, 316, 148, 285, 136, {"N", "o"}},
        {"label box", [] { menu::LabelBox(30, 20, "Gold"); }, 30, 20, 98, 33, 33, 22, {"G", "o", "l", "d"}},
        // All nine lines are drawn, even below a frame made for two.
        {"text panel", [] { menu::TextPanel(2, 10, 100, "Ab", "", "Cd", "", "", "", "", "", ""); },
         10, 100, 108, 125, 13, 123, {"C", "d"}},
    };
    for (const FrameCase& c : cases) {
        UiGame game;
        Script script;
        // Confirms the menus among the cases, so that they return. Their windows stay on the
        // screen afterwards, which is why the frame can still be read.
        script.Press(kEnter);
        game.Start(script);
        // The pixel just outside each side is expected to be 0, so anything left on the screen
        // there would fail the check.
        std::memset(tudo::ScreenMemory(), 0, 64000);
        c.draw();
        // Across the middle of each side: blank, outline 155, outline 3, fill 4.
        const uint8_t* screen = tudo::ScreenMemory();
        const uint8_t layers[4] = {0, menu::kOuterOutline, menu::kInnerOutline, menu::kWindowFill};
        int midX = (c.x1 + c.x2) / 2, midY = (c.y1 + c.y2) / 2;
        // Each side is crossed from one pixel outside to two pixels inside. For the small menu
        // midX is (50 + 118) / 2 = 84, and the top is read at rows 39, 40, 41 and 42, the bottom
        // at 76, 75, 74 and 73. Text starts at the next pixel in, so it cannot disturb the fill.
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(screen[(c.y1 - 1 + d) * 320 + midX], layers[d]) << c.what << " top " << d;
            EXPECT_EQ(screen[(c.y2 + 1 - d) * 320 + midX], layers[d]) << c.what << " bottom " << d;
            EXPECT_EQ(screen[midY * 320 + c.x1 - 1 + d], layers[d]) << c.what << " left " << d;
            EXPECT_EQ(screen[midY * 320 + c.x2 + 1 - d], layers[d]) << c.what << " right " << d;
        }
        EXPECT_EQ(ReadCells(c.textX, c.textY, 7), c.cells) << c.what;
    }
}

TEST(Widgets, YesNoSpeaksTheChosenLanguage) {
    // Language 0 gives the English words and 2 the Portuguese ones.
    for (int language : {0, 2}) {
        UiGame game;
        game.SetLanguage(language);
        Script script;
        script.Press(kEnter);
        game.Start(script);
        ASSERT_EQ(menu::AskYesNo(), 1);
        auto yes = language ? std::vector<std::string>{"S", "i", "m"} : std::vector<std::string>{"Y", "e", "s"};
        // The accent mark and its letter share one cell, so the word fills three cells, not four.
        auto no = language ? std::vector<std::string>{"N", "~a", "o"} : std::vector<std::string>{"N", "o"};
        EXPECT_EQ(ReadCells(285, 126, 7), yes) << language;
        EXPECT_EQ(ReadCells(285, 136, 7), no) << language;
    }
}

// Each CursorStep is one poll of a widget.
TEST(Widgets, PointerShowsAfterThreeMovesAndHidesForTheArrows) {
    UiGame game;
    Script script;
    game.Start(script);
    // The background has to be in place before CaptureUnder, which keeps what the pointer will
    // cover; the 9 expected later at the old position is that saved background put back.
    std::memset(tudo::ScreenMemory(), 9, 64000);
    menu::LoadCursor();
    menu::CaptureUnder();
    auto moveTo = [](int x, int y) {
        tudo::platform::DeliverMouse(x, y, 0);
        menu::CursorStep();
    };
    moveTo(100, 50);
    moveTo(100, 50);  // no move: does not count
    moveTo(110, 50);
    // Two moves so far, to 100 and to 110, since the repeated position does not count. The step to
    // 120 is the third, but the pointer is drawn only at the poll after it, which is why that
    // position is delivered twice.
    EXPECT_FALSE(ui_fixtures::PointerOnScreen());
    moveTo(120, 50);
    EXPECT_FALSE(ui_fixtures::PointerOnScreen());
    moveTo(120, 50);
    EXPECT_EQ(tudo::ScreenMemory()[50 * 320 + 121], ui_fixtures::kPointerColour);
    EXPECT_EQ(tudo::ScreenMemory()[50 * 320 + 120], 9) << "pixel 0 of the pointer is transparent";
    // Once shown, the pointer follows a move within the same poll, giving back the old pixels and
    // drawing itself at the new place.
    moveTo(200, 100);
    EXPECT_EQ(tudo::ScreenMemory()[50 * 320 + 121], 9);
    EXPECT_EQ(tudo::ScreenMemory()[100 * 320 + 201], ui_fixtures::kPointerColour);

    // Hiding also starts the count of moves again: the two moves and one idle poll that follow are
    // not enough to bring the pointer back.
    menu::HideCursorUntilMoved();
    EXPECT_FALSE(ui_fixtures::PointerOnScreen());
    moveTo(210, 100);
    moveTo(220, 100);
    moveTo(220, 100);
    EXPECT_FALSE(ui_fixtures::PointerOnScreen());
}

TEST(Widgets, EveryConfirmationAndCancellationBeeps) {
    UiGame game;
    game.dir.Write("voc/beep.voc", std::string(100, '\x80'));
    const std::string trace = game.dir.path() + "/trace.txt";
    setenv("MORVANE_TRACE", trace.c_str(), 1);
    setenv("BLASTER", "A220 I5 D1", 1);
    Script script;
    // One input for each widget called below, in the same order: Enter takes the first entry,
    // Escape cancels the list, the click answers No and the right button cancels the small menu.
    // Changing the order of the calls would hand them the wrong input.
    script.Press(kEnter).Press(kEsc).Click(290, 140).Click(60, 45, 2);
    game.Start(script);
    tudo::InitSound();
    EXPECT_EQ(Small3(), 1);
    EXPECT_EQ(List4(), 0);
    EXPECT_EQ(menu::AskYesNo(), 2);
    EXPECT_EQ(Small3(), 0);
    tudo::SoundEffectsOff();
    unsetenv("BLASTER");
    unsetenv("MORVANE_TRACE");
    std::string lines = game.dir.Read("trace.txt");
    int beeps = 0;
    // Each search starts one character past the last hit, so no trace line is counted twice.
    for (size_t at = 0; (at = lines.find("sample voc\\beep.voc 11000", at)) != std::string::npos; ++at) ++beeps;
    EXPECT_EQ(beeps, 4) << lines;
}

struct MusicCase {
    const char* what;
    std::function<void()> widget;
    // Whether the widget still restarts the song while launcherWidgets is set; without the flag a
    // restart is expected from all of the cases.
    bool launcherKeepsMusic;
};

// A song a tick long starts again at every keep-alive, so the restarts show
// which loops keep the music going: in roam and fight all of them, in the
// launcher (whose title looks after its own music) only the yes/no box.
TEST(Widgets, LauncherCopyLeavesTheMusicToTheTitleExceptInTheYesNoBox) {
    const MusicCase cases[] = {
        {"small menu", [] { Small3(); }, false},
        {"list menu", [] { List4(); }, false},
        {"slot chooser", [] { menu::ChooseSaveSlot(); }, false},
        {"wait for a confirmation", [] { menu::WaitConfirm(); }, false},
        {"yes/no", [] { menu::AskYesNo(); }, true},
    };
    for (bool launcher : {false, true}) {
        for (const MusicCase& c : cases) {
            UiGame game;
            game.dir.Write("midi/song.mid", std::string(200, '\x01'));
            setenv("BLASTER", "A220 I5 D1", 1);
            Script script;
            script.Press(kEsc);
            game.Start(script);
            tudo::platform::SetTicksForTest(100);
            tudo::LoadMusic("midi\\song.mid");
            tudo::SetMusicLength(1);
            tudo::StartMusic();
            // Read after StartMusic, so that the first start is not taken for a restart by the
            // widget.
            uint32_t before = tudo::platform::ReadAudioRequests().startCount;
            // The flag is global, so it is set only around the call and cleared before the next
            // case.
            menu::state.launcherWidgets = launcher;
            c.widget();
            menu::state.launcherWidgets = false;
            bool restarted = tudo::platform::ReadAudioRequests().startCount > before;
            EXPECT_EQ(restarted, !launcher || c.launcherKeepsMusic) << c.what << (launcher ? " in the launcher" : "");
            tudo::MusicOff();
            unsetenv("BLASTER");
        }
    }
}

TEST(Widgets, MissingPointerOrPortraitStopsTheProgram) {
    UiGame game;
    Script script;
    game.Start(script);
    // The path is relative, so the working directory has to be the game's folder. Taking the file
    // away after Start is early enough, because the menu loads its pointer when it opens.
    std::remove("gif/mouse.p1");
    try {
        Small3();
        ADD_FAILURE() << "a menu ran without its pointer";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("mouse.p1"), std::string::npos) << e.what();
    }
    // The portrait's file is named after the speaker, so a name without a file must stop the
    // program with that file's name in the message.
    try {
        menu::MessageWindow("Nobody", " Hello.", "", "");
        ADD_FAILURE() << "a portrait was shown without its file";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("Nobody.ros"), std::string::npos) << e.what();
    }
}

class Messages : public ::testing::Test {
protected:
    UiGame game;
    GameDir& dir = game.dir;

    void SetUp() override {
        std::vector<uint8_t> portrait(56 * 46, 120);
        dir.Write("gif/Sage.ros", testing_support::PictureImage(56, 46, portrait));
        // Several values on one line and a quoted comma, as data files may hold them.
        dir.Write("data/txtchump.dt2",
                  ",Nothing here.,,\r\n"
                  ",The chest is empty.\r\n\r\n\r\n"
                  "Sage\r\n_Listen.\r\nFirst part\r\n\r\n"
                  "Sage,\"Second, last part\",,\r\n");
        dir.Write("data/txtchump.dat", ",Nada aqui.,,\r\n,O ba'u est'a vazio.,,\r\n");
    }
};

TEST_F(Messages, CatalogueOfTheChosenLanguage) {
    EXPECT_EQ(menu::ReadMessageRecord(2).line1, "The chest is empty.");
    menu::MessageRecord last = menu::ReadMessageRecord(4);
    EXPECT_EQ(last.portrait, "Sage");
    EXPECT_EQ(last.line1, "Second, last part");
    EXPECT_EQ(last.line2, "");
    // The language is looked up at each read, so the change works at once. The record keeps its
    // accent marks as they are written in the file.
    game.SetLanguage(2);
    EXPECT_EQ(menu::ReadMessageRecord(2).line1, "O ba'u est'a vazio.");
}

TEST_F(Messages, ChainedMessagesEndOnTheLastAndGiveTheScreenBack) {
    Script script;
    // One Enter for each of the two messages, 3 and 4.
    script.Press(kEnter).Press(kEnter);
    game.Start(script);
    // The pattern repeats every 7 pixels and 320 is not a multiple of 7, so a screen given back
    // one pixel or one row out of place would not match.
    for (int i = 0; i < 64000; ++i) tudo::ScreenMemory()[i] = uint8_t(i % 7 + 10);
    std::vector<uint8_t> before(tudo::ScreenMemory(), tudo::ScreenMemory() + 64000);
    int16_t number = 3;
    // The number is passed by reference and comes back as that of the last message shown.
    menu::ShowMessage(number);
    EXPECT_EQ(number, 4);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), tudo::ScreenMemory()));
}

TEST_F(Messages, WindowShowsPortraitAndLines) {
    Script script;
    game.Start(script);
    // No key is queued: the window is only drawn, and waiting for the player is left to the
    // caller.
    menu::MessageWindow("Sage", "_Listen.", "First part", "");
    const uint8_t* screen = tudo::ScreenMemory();
    // The portrait's colour from SetUp, two pixels in from the outline checked at (12, 97). The
    // outline at (3, 150) belongs to the text window below.
    EXPECT_EQ(screen[99 * 320 + 14], 120);
    EXPECT_EQ(screen[97 * 320 + 12], menu::kOuterOutline);
    EXPECT_EQ(screen[150 * 320 + 3], menu::kOuterOutline);
    // The leading underscore takes up a cell but shows as blank.
    EXPECT_EQ(ReadCells(0, 154, 6), (std::vector<std::string>{"", "L", "i", "s", "t", "e", "n", "."}));
    EXPECT_EQ(ReadCells(8, 168, 6)[0], "F");
}

TEST_F(Messages, MissingCatalogueOrMessageStopsTheProgram) {
    Script script;
    // Should the message be shown after all, the Enter closes it and the test reaches its failure
    // line.
    script.Press(kEnter);
    game.Start(script);
    int16_t number = 5;
    try {
        menu::ShowMessage(number);
        ADD_FAILURE() << "message 5 of 4 was shown";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("data\\txtchump.dt2 ends before message 5"), std::string::npos)
            << e.what();
    }
    // Language 1 reads txtchump.dat as well, so removing that file leaves it without a catalogue.
    // Message 1 was in the file, which leaves the missing file as the only reason to stop.
    game.SetLanguage(1);
    std::remove("data/txtchump.dat");
    number = 1;
    try {
        menu::ShowMessage(number);
        ADD_FAILURE() << "shown without a catalogue";
    } catch (const tudo::FatalError& e) {
        EXPECT_NE(std::string(e.what()).find("txtchump.dat"), std::string::npos) << e.what();
    }
}

}  // namespace
