// Until roam is written, it hands the game straight back to the title.
#include "tudo/files.h"
#include "tudo/programs.h"

namespace {

int RoamMain(int, char**) {
    if (tudo::FileExists("current\\stat.dat")) tudo::WriteFileText("current\\stat.dat", "quit\r\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("roam", argc, argv, RoamMain); }
