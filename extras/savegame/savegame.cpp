// savegame: copies a save slot into the working folder current ("savegame
// L3") and the working folder into a slot ("savegame S3"). Slot 0 is the
// starting state of a new game and can only be loaded.
//
// A slot is one archive, "savegame\" + n + ".sav", replaced by a rename once
// the new one is complete, and its label "savegame\" + n + ".ide".
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "extras/savegame/slot_label.h"
#include "menu/formats/slot_archive.h"
#include "menu/formats/state_files.h"
#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/journal.h"

namespace savegame {
namespace {

constexpr int kUsage = 2;
constexpr const char* kMainFile = "main.dat";


int Usage() {
    std::fputs("usage: savegame L<n>   load slot n (0..9) into current\\\n"
               "       savegame S<n>   store current\\ in slot n (1..9)\n",
               stderr);
    return kUsage;
}

int Refuse(const std::string& why) {
    std::fprintf(stderr, "savegame: %s\n", why.c_str());
    return 1;
}

// Every plain file of current\. Leftovers of an interrupted write (dot
// names) and anything that is not a file are not part of the game.
std::vector<menu::SlotFile> FilesOfCurrent() {
    std::vector<menu::SlotFile> files;
    for (const tudo::FolderEntry& entry : tudo::ListFolder("current")) {
        if (!entry.plainFile) continue;
        if (!menu::IsConfinedSlotName(entry.name)) {
            std::fprintf(stderr, "savegame: current\\%s left out: not a game file name\n", entry.name.c_str());
            continue;
        }
        files.push_back({entry.name, tudo::ReadFileBytes("current\\" + entry.name)});
    }
    return files;
}

int Store(int16_t slot) {
    if (!tudo::FileExists(menu::kMainStateFile)) return Refuse("nothing to save: current\\main.dat is missing");
    std::vector<uint8_t> archive = menu::EncodeSlotArchive(FilesOfCurrent());
    tudo::MakeFolder("savegame");
    // The archive is the save; the label only names it, so it follows once
    // the save is in place.
    tudo::WriteFileBytes(menu::SlotArchiveFile(slot), archive);
    tudo::WriteFileText(menu::SlotLabelFile(slot), LabelFileText(slot, std::time(nullptr)));
    return 0;
}

// current\ is emptied first, so a slot that cannot be loaded leaves no
// main.dat and the launcher goes back to the title.
int Load(int16_t slot) {
    tudo::MakeFolder("current");
    tudo::DeleteMatching("current\\*.*");
    if (!tudo::FileExists(menu::SlotArchiveFile(slot))) return Refuse("slot " + std::to_string(slot) + " is empty");
    std::vector<menu::SlotFile> files;
    std::string why;
    if (!menu::DecodeSlotArchive(tudo::ReadFileBytes(menu::SlotArchiveFile(slot)), files, why))
        return Refuse("slot " + std::to_string(slot) + " cannot be loaded: " + why);
    auto mainFile = std::find_if(files.begin(), files.end(), [](const menu::SlotFile& f) {
        return f.name == kMainFile;
    });
    if (mainFile == files.end()) return Refuse("slot " + std::to_string(slot) + " holds no main.dat");
    // main.dat last: until it is there, current\ holds no game.
    std::rotate(mainFile, mainFile + 1, files.end());
    for (const menu::SlotFile& file : files) tudo::WriteFileBytes("current\\" + file.name, file.bytes);
    return 0;
}

}  // namespace
}  // namespace savegame

int main(int argc, char** argv) {
    if (argc != 2) return savegame::Usage();
    std::string arg = argv[1];
    if (arg.size() != 2 || arg[1] < '0' || arg[1] > '9') return savegame::Usage();
    int16_t slot = int16_t(arg[1] - '0');
    char letter = arg[0];
    try {
        // A size limit fails a write instead of ending the program; and
        // what a program killed in the middle of a write left goes.
        tudo::IgnoreFileSizeSignal();
        // Started by hand while a session plays here, it would save or load
        // under that session's feet.
        tudo::ClaimGameFolder();
        tudo::RemoveLeftoverTemporaryFiles();
        tudo::FinishInterruptedChange();
        if (letter == 'L') return savegame::Load(slot);
        if (letter == 'S' && slot >= 1) return savegame::Store(slot);
    } catch (const tudo::FatalError& e) {
        return savegame::Refuse(e.what());
    }
    return savegame::Usage();
}
