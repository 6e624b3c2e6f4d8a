// Shows a message window, a label, a text panel and a small menu with the
// game's fonts and palette, so a scripted run can take a screen shot of
// them, then message N of the catalogue when one is named. Run in the game
// directory: widget_demo pt|en [N] (the catalogue follows options.dat).
#include <string>

#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/windows.h"
#include "tudo/keyboard.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace {

struct DemoTexts {
    const char* line1;
    const char* line2;
    const char* line3;
    const char* entries[5];
    const char* label;
    const char* panel[3];
};

const DemoTexts kPortuguese = {
    " Voc^e encontrou uma espada e um escudo.",
    "N~ao h'a mais nada no ba'u. A,c~ao?",
    "Informa,c~oes: 'A B^E C~O ,C -+=:;!?",
    {"Itens", "Magia", "Situa,c~ao", "Op,c~oes", "Sair"},
    "$ 1250",
    {"Espa,co", "Cora,c~ao", "Po,c~ao"},
};

const DemoTexts kEnglish = {
    " You found a sword and a shield.",
    "There is nothing else in the chest.",
    "Numbers 0123456789 (a/b) @#$*`.,",
    {"Items", "Magic", "Status", "Options", "Quit"},
    "$ 1250",
    {"Space", "Heart", "Potion"},
};

int DemoMain(int argc, char** argv) {
    const DemoTexts& t = argc > 1 && std::string(argv[1]) == "pt" ? kPortuguese : kEnglish;
    tudo::SetScreenBlack();
    tudo::LoadPalette("paleta.pal");
    // A band of every colour across the top, to see the window colours
    // against the whole palette.
    uint8_t* screen = tudo::ScreenMemory();
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) screen[y * 320 + x] = y < 16 ? uint8_t(x * 256 / 320) : 0;
    tudo::FadeIn();
    tudo::MouseReset();
    tudo::MouseSetRange(1, 302, 1, 185);
    menu::MessageWindow("", t.line1, t.line2, t.line3);
    menu::LabelBox(10, 24, t.label);
    menu::TextPanel(3, 10, 44, t.panel[0], t.panel[1], t.panel[2], "", "", "", "", "", "");
    int16_t choice =
        menu::SmallMenu(5, 200, 24, t.entries[0], t.entries[1], t.entries[2], t.entries[3], t.entries[4]);
    tudo::Trace("widget_demo chose " + std::to_string(choice));
    if (argc > 2) {
        int16_t number = int16_t(std::stoi(argv[2]));
        menu::ShowMessage(number);
        tudo::Trace("widget_demo message ended on " + std::to_string(number));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("widget_demo", argc, argv, DemoMain); }
