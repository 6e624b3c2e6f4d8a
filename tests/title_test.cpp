// The title loop on the built game's own pictures: the order they come in,
// the idle count that starts the attract mode, and a key that ends it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "launcher/title.h"
#include "launcher/title_menu.h"
#include "tests/support/png_reader.h"
#include "launcher/testing.h"
#include "menu/widget_state.h"
#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tests/ui_fixtures.h"
#include "tudo/gif.h"
#include "tudo/video.h"

namespace {

namespace fs = std::filesystem;
using ui_fixtures::Script;

using testing_support::kEsc;

using Dac = std::array<int16_t, 768>;

Dac CurrentDac() {
    Dac dac{};
    for (int i = 0; i < 256; ++i) {
        tudo::PaletteEntry e;
        tudo::ReadDacEntry(i, e);
        dac[i * 3] = e.red, dac[i * 3 + 1] = e.green, dac[i * 3 + 2] = e.blue;
    }
    return dac;
}

// The built game in a folder of its own, with the launcher's widgets.
struct TitleGame {
    testing_support::GameDir dir;
    TitleGame() {
        testing_support::CopyBuiltGame(dir);
        dir.Write("options.dat", " 0 \r\n 1 \r\n 1 \r\n 0 \r\n 0 \r\n");
        menu::state.launcherWidgets = true;
        launcher::state.title = {};
    }
    ~TitleGame() {
        unsetenv("MORVANE_SCRIPT");
        menu::state.launcherWidgets = false;
        launcher::state.title = {};
    }
    void Start(Script& script) {
        dir.Write("script.txt", script.Finish());
        setenv("MORVANE_SCRIPT", "script.txt", 1);
    }
};

// Each picture brings colours of its own, so the colour table left after a
// visit tells which picture the visit showed.
std::map<std::string, Dac> PictureColours() {
    std::map<std::string, Dac> colours;
    for (const char* name : {"titulo", "titulo1", "titulo2", "titulo3", "titulo4"}) {
        tudo::ShowGif(std::string("gif\\") + name + ".gif");
        colours[name] = CurrentDac();
    }
    return colours;
}

std::string PictureShown(const std::map<std::string, Dac>& colours) {
    Dac now = CurrentDac();
    for (const auto& [name, dac] : colours)
        if (dac == now) return name;
    return "?";
}

TEST(TitleLoop, ShowsThePicturesInTheirOrderAndSettlesOnThreeOfThem) {
    TitleGame game;
    Script script;
    for (int visit = 0; visit < 7; ++visit) script.Press(kEsc).Press(kEsc);  // the menu, then cancel it
    game.Start(script);
    std::map<std::string, Dac> colours = PictureColours();
    std::vector<std::string> shown;
    for (int visit = 0; visit < 7; ++visit) {
        launcher::state.title.titleIdle = 0;
        EXPECT_EQ(launcher::TitleLoop(), 0);
        shown.push_back(PictureShown(colours));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"titulo", "titulo1", "titulo2", "titulo3", "titulo4", "titulo", "titulo3"}));
}

TEST(TitleLoop, TheAttractModeStartsAtTheTwoHundredAndFirstIdleTurn) {
    struct Case {
        int16_t idleBefore;
        int16_t expected;
    };
    for (Case c : {Case{199, 0}, Case{200, launcher::kTitleAgain}}) {
        SCOPED_TRACE(c.idleBefore);
        TitleGame game;
        // A key already held when the loop starts, then one that cancels the
        // menu if it opens.
        Script script;
        script.events.Press(kEsc, 0, 300);
        script.Press(kEsc);
        game.Start(script);
        launcher::state.title.titleIdle = c.idleBefore;
        EXPECT_EQ(launcher::TitleLoop(), c.expected);
        // The count only starts again when it has run out.
        EXPECT_EQ(launcher::state.title.titleIdle, c.expected == 0 ? c.idleBefore + 1 : 0);
    }
}

// The rows of intro line n (1..5) as the screen holds them.
std::vector<uint8_t> LineRows(int n) {
    const uint8_t* screen = tudo::ScreenMemory();
    int top = 15 * n - 12;
    return std::vector<uint8_t>(screen + top * tudo::kScreenWidth, screen + (top + 13) * tudo::kScreenWidth);
}

TEST(IntroText, AKeyDuringTheThirdLineOfPageTwoEndsItAtOnce) {
    TitleGame game;
    // Every line stays 61 clock ticks; the third line of page 2 is the
    // eighth, drawn 7 x 61 ticks (23.5 s) after the attract mode starts.
    Script script;
    script.events.Press(kEsc, 23200, 700);
    script.t = 30000;
    game.Start(script);
    tudo::ShowGif("gif\\lintro.gif");
    std::vector<std::vector<uint8_t>> plain;
    for (int n = 1; n <= 5; ++n) plain.push_back(LineRows(n));
    launcher::state.title.titleIdle = 200;
    EXPECT_EQ(launcher::TitleLoop(), launcher::kTitleAgain);
    for (int n = 1; n <= 3; ++n) EXPECT_NE(LineRows(n), plain[n - 1]) << "line " << n << " of page 2 is not shown";
    for (int n = 4; n <= 5; ++n) EXPECT_EQ(LineRows(n), plain[n - 1]) << "line " << n << " of page 2 was drawn";
}

// After the sixth picture the next one would be titulo3; a Continue that
// the player cancels steps the index back, so the loop shows titulo2.
TEST(TitleMenu, ACancelledContinueAfterTheSixthPictureShowsTitulo2) {
    TitleGame game;
    Script script;
    // The title sequence is over well before 20 s.
    script.t = 20000;
    script.Press(kEsc).Press(testing_support::kEnter).Press(kEsc);  // the menu, Continue, the chooser cancelled
    script.Shot(script.t + 500, "again.png");
    script.t += 1000;
    script.Press(kEsc).Press(kEsc);                                 // the menu again, cancelled: the end
    game.Start(script);
    std::map<std::string, Dac> colours = PictureColours();
    launcher::state.title.titlePicIndex = 5;  // five pictures shown
    launcher::RunTitle();
    testing_support::IndexedImage shot = testing_support::ReadIndexedPng(game.dir.path() + "/again.png");
    const Dac& titulo2 = colours["titulo2"];
    for (int i = 0; i < 768; ++i)
        ASSERT_EQ(shot.palette[i], uint8_t((titulo2[i] << 2) | (titulo2[i] >> 4))) << "colour value " << i;
}

}  // namespace
