// The measurements made inside a program of the game's kind (a machine of
// its own): run as `bench_morvane pictures` headless in a game directory,
// and `bench_morvane present` in window mode. Each prints its figures as
// "NAME VALUE" lines for the table.
#pragma once

namespace bench {

int PicturesMain(int argc, char** argv);
int PresentMain(int argc, char** argv);
// `files`: reading game files by their DOS names (bench_files.cpp).
int FilesMain(int argc, char** argv);

}  // namespace bench
