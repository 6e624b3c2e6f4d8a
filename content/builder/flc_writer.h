// The launcher's animations as FLC files (320 x 200, type AF12h), written
// by our own encoder: the first frame's colours whole and its pixels as
// byte runs, every later frame only what changed since the one before it
// (its changed colours, its changed lines as word runs), then a ring frame.
#pragma once
#include <vector>

#include "content/builder/indexed_picture.h"

namespace mkgame {

// Every picture of `frames` is shown for `speedMs` milliseconds.
Bytes EncodeFlc(const std::vector<IndexedPicture>& frames, int speedMs);

}  // namespace mkgame
