// How large a file the game reads may be, by kind. Each bound lies far above
// the largest file of its kind that the game or its data builder writes, so
// only a damaged or foreign file reaches it; such a file is refused by name
// instead of being read into memory.
//
//   kind                          largest written                      bound
//   FLC animations (*.flc)        290 094 (ani\titulo.flc)            16 MiB
//   GIF pictures (*.gif)           36 844 (gif\titulo.gif)             1 MiB
//   save slots (*.sav)              2 148 (savegame\0.sav)             4 MiB
//   MIDI songs (*.mid)             20 687 (midi\nerves.mid)            1 MiB
//   samples (*.voc)                17 684 (voc\ta2.voc)                1 MiB
//   the mode word (stat.dat)       a word and a number, under 20      4 KiB
//   any other file: text files    24 434 (data\txtchump.dat)           1 MiB
//     and memory-image files      at most 65 542 (a 16-bit count)
//   input scripts (MORVANE_SCRIPT) 467 720 (the recorded playthrough) 64 MiB
//
// Text files and input scripts also bound their lines: the longest line the
// game writes is 49 bytes (data\introtxt.dat), a script line about 40.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace tudo::platform {

constexpr int64_t kScriptReadLimit = int64_t(64) << 20;
constexpr size_t kLineReadLimit = 4096;

// The bound for the file `name` (a DOS or a host name): by its last part,
// without regard to case.
int64_t ReadLimitOf(const std::string& name);

}  // namespace tudo::platform
