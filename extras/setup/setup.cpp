// The sound set-up; until it is written it leaves the options as they are.
#include "tudo/programs.h"

namespace {

int SetupMain(int, char**) { return 0; }

}  // namespace

int main(int argc, char** argv) { return tudo::RunGameProgram("setup", argc, argv, SetupMain); }
