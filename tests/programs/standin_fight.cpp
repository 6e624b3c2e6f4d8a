// Stands in for fight in the dispatcher's tests.
#include "tests/programs/standin.h"

int main(int argc, char** argv) { return standin::Main("fight", argc, argv); }
