#include "launcher/child_failure.h"

#include "launcher/launcher_state.h"

#include <string>

#include "menu/formats/options.h"
#include "menu/messages.h"
#include "menu/waits.h"
#include "tudo/programs.h"
#include "tudo/video.h"

namespace launcher {

namespace {

struct ProgramWords {
    const char* portuguese;
    const char* english;
};

ProgramWords PartOfTheGame(const std::string& program) {
    if (program == state.childPrograms.explore) return {"A explora,c~ao", "Exploring"};
    if (program == state.childPrograms.battle) return {"A batalha", "The battle"};
    if (program == state.childPrograms.story) return {"A hist'oria", "The story"};
    if (program == state.childPrograms.save) return {"A carga do jogo", "Loading a game"};
    if (program == state.childPrograms.setup) return {"O setup", "The setup"};
    return {"Um programa", "A program"};
}

}  // namespace

void ReportChildFailure(const DispatchResult& result) {
    // A program that stopped with an error showed its own message; one that
    // was killed or never started could not, so the launcher shows what
    // ended it.
    if (result.child.signal != 0 || result.end == DispatchEnd::ChildMissing)
        tudo::ShowErrorToPlayer("The program " + result.program + " " + tudo::DescribeChildEnd(result.child) +
                                ". Your saved games are untouched.");
    // The program may have left any colours behind: the window needs the
    // game's own.
    tudo::SetMode13h();
    tudo::ClearScreen();
    tudo::LoadPalette("paleta.pal");
    tudo::FadeIn();
    ProgramWords part = PartOfTheGame(result.program);
    const bool missing = result.end == DispatchEnd::ChildMissing;
    menu::OpenMessageWindow();
    if (menu::ReadLanguage() != 0) {
        menu::MessageWindow("", std::string(" ") + part.portuguese + (missing ? " n~ao p^ode come,car." : " parou com um erro."),
                            "Os jogos salvos est~ao intactos; veja", "a mensagem no terminal.");
    } else {
        menu::MessageWindow("", std::string(" ") + part.english + (missing ? " could not start." : " stopped with an error."),
                            "Your saved games are untouched; the", "terminal tells what went wrong.");
    }
    menu::WaitConfirm();
    tudo::FadeToBlack();
    tudo::ClearScreen();
}

}  // namespace launcher
