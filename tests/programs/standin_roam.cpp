// Stands in for roam in the dispatcher's tests.
#include "tests/programs/standin.h"

int main(int argc, char** argv) { return standin::Main("roam", argc, argv); }
