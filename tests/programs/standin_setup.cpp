// Stands in for setup in the launcher's tests.
#include "tests/programs/standin.h"

int main(int argc, char** argv) { return standin::Main("setup", argc, argv); }
