// The launcher's pictures as GIF files, encoded by giflib: one 320 x 200
// image under a global table of all 256 colours.
#pragma once
#include "content/builder/indexed_picture.h"

namespace mkgame {

Bytes EncodeGif(const IndexedPicture& picture);

}  // namespace mkgame
