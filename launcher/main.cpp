// main: the program the player starts. It checks the machine, sets up the
// screen, shows the credits and the title, and runs the game the player
// starts or loads through the dispatcher, until the player leaves the menu.
// The game itself starts it without arguments; --help and --version are
// answered before the machine is made, so they need no display, no sound
// and no game folder.
#include <cstdio>
#include <cstring>

#include "launcher/credits.h"
#include "launcher/start_up.h"
#include "launcher/title_menu.h"
#include "menu/widget_state.h"
#include "tudo/programs.h"

namespace launcher {
namespace {

constexpr const char* kUsage =
    "usage: morvane [--help | --version]\n"
    "Plays Morvane, a role-playing game in 320 x 200 pixels and 256 colours.\n"
    "\n"
    "  --help     this text\n"
    "  --version  the game's version\n"
    "\n"
    "Saves and options live in $XDG_DATA_HOME/morvane (~/.local/share/morvane).\n"
    "BLASTER=\"A220 I5 D1 T4\" is the sound card (empty: play in silence);\n"
    "MORVANE_SOUNDFONT=FILE picks the SoundFont that plays the music.\n";

bool IsHelp(const char* word) { return std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0; }
bool IsVersion(const char* word) { return std::strcmp(word, "--version") == 0; }

// -1 when the game is to be played; otherwise the exit status.
int AnswerArguments(int argc, char** argv) {
    if (argc <= 1) return -1;
    if (argc == 2 && IsHelp(argv[1])) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && IsVersion(argv[1])) {
        std::printf("morvane %s\n", MORVANE_VERSION);
        return 0;
    }
    const bool firstKnown = IsHelp(argv[1]) || IsVersion(argv[1]);
    std::fprintf(stderr, "morvane: %s %s\n%s", firstKnown ? "unexpected argument" : "unknown option",
                 argv[firstKnown ? 2 : 1], kUsage);
    return 2;
}

}  // namespace

int LauncherMain(int, char**) {
    menu::state.launcherWidgets = true;
    if (!CheckFreeMemory()) return 1;
    SetUpScreen();
    ShowCredits();
    RunTitle();
    return 0;
}

}  // namespace launcher

int main(int argc, char** argv) {
    const int answered = launcher::AnswerArguments(argc, argv);
    if (answered >= 0) return answered;
    return tudo::RunGameProgram("main", argc, argv, launcher::LauncherMain);
}
