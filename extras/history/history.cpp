// Until the story scenes are written, every scene hands over to exploration.
#include "tudo/files.h"
#include "tudo/programs.h"

namespace {

int HistoryMain(int, char**) {
    if (tudo::FileExists("current\\stat.dat")) tudo::WriteFileText("current\\stat.dat", "camp\r\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("history", argc, argv, HistoryMain); }
