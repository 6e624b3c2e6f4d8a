// A program that makes one change to current\ of every kind the journal
// holds ("write"): a file replaced, a file made, two files exchanged by
// renames through a third name, a file deleted; or only starts ("start"),
// which finishes whatever change a stopped program left.
#include <string>

#include "tudo/files.h"
#include "tudo/journal.h"
#include "tudo/programs.h"

namespace {

int WriterMain(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "start";
    if (mode != "write") return 0;
    tudo::BeginChange();
    tudo::WriteFileText("current\\a.dat", "new a\r\n");
    tudo::WriteFileText("current\\b.dat", "new b\r\n");
    tudo::RenameFile("current\\c.dat", "current\\trans.dat");
    tudo::RenameFile("current\\d.dat", "current\\c.dat");
    tudo::RenameFile("current\\trans.dat", "current\\d.dat");
    tudo::DeleteFile("current\\e.dat");
    tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    tudo::CommitChange();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("change_writer", argc, argv, WriterMain); }
