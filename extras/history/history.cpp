// history: the story scene that current\stat.dat names after "hist", from
// the scene catalogue the data builder writes. It shows the scene, makes
// its changes to the state files and writes the word that comes after it.
// A story number without a scene, or a catalogue that cannot be read, hands
// the party back to exploration with a word on stderr, so that a game never
// hangs on a scene.
#include <cstdio>
#include <string>

#include "extras/history/scene_book.h"
#include "extras/history/scene_player.h"
#include "extras/history/scene_screen.h"
#include "extras/history/story_state.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/programs.h"

namespace {

void WriteNextWord(const history::SceneStep& next) {
    if (next.name == "boss") menu::WriteModeWord(menu::kBossWord, int16_t(next.number));
    else if (next.name == "quit") menu::WriteModeWord(menu::kQuitWord);
    else menu::WriteModeWord(menu::kCampWord);
}

int HistoryMain(int, char**) {
    if (!tudo::FileExists(menu::kMainStateFile) || !tudo::FileExists(menu::kModeFile)) {
        std::printf("Type 'MORVAN' to play Morvane.\n\n");
        return 0;
    }
    history::SceneBook book;
    const history::Scene* scene = nullptr;
    std::string problem;
    try {
        const int16_t number = menu::ReadModeNumber();
        book = history::ReadSceneBook();
        scene = history::FindScene(book, number);
        if (scene == nullptr) problem = book.fileName + " holds no scene " + std::to_string(number);
        else history::CheckSceneItems(*scene);
    } catch (const tudo::FatalError& error) {
        problem = error.what();
        scene = nullptr;
    }
    if (scene == nullptr) {
        std::fprintf(stderr, "history: %s; the party goes on exploring\n", problem.c_str());
        menu::WriteModeWord(menu::kCampWord);
        return 0;
    }

    history::ReadStoryState();
    tudo::Trace("history scene " + std::to_string(scene->number));
    history::StartScreen();
    const history::SceneStep& next = history::PlayScene(*scene, book);
    // The scene's changes and the next word land together.
    tudo::BeginChange();
    history::WriteStoryState();
    WriteNextWord(next);
    tudo::CommitChange();
    history::EndScreen();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("history", argc, argv, HistoryMain); }
