// Until the story scenes are written, every scene hands over to exploration.
#include "menu/formats/mode_file.h"
#include "tudo/files.h"
#include "tudo/programs.h"

namespace {

int HistoryMain(int, char**) {
    if (tudo::FileExists(menu::kModeFile)) menu::WriteModeWord(menu::kCampWord);
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("history", argc, argv, HistoryMain); }
