// savegame\0.sav, the slot a new game starts from: the state files under
// content/newgame, packed by the save utility's own archive code, so that
// loading slot 0 reads exactly what saving would have written.
#include <filesystem>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "menu/formats/slot_archive.h"

namespace mkgame {

void MakeNewGame(const BuildPaths& paths) {
    std::filesystem::path folder = paths.content / "newgame";
    if (!std::filesystem::is_directory(folder)) throw SourceError("content/newgame: missing source folder");
    WriteGameFile(paths, "savegame\\0.sav", menu::SlotArchiveOfFolder(folder.string()));
}

}  // namespace mkgame
