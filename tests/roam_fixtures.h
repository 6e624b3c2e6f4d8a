// Small maps for the exploration program's tests: solid-colour pictures in
// memory, a grid of one character, and the party on a chosen cell.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "roam/roam_state.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace roam_fixtures {

constexpr uint8_t kTileColour = 100;  // tile k is colour 100 + k
constexpr uint8_t kTallTop = 130, kTallBottom = 131;
constexpr uint8_t kLeaderColour = 140;  // party slot k is colour 140 + k - 1

inline void Solid(tudo::Picture& pic, int w, int h, uint8_t colour) {
    pic = tudo::Picture(tudo::Picture::WordsFor(w, h));
    pic.SetSize(w, h);
    for (int i = 0; i < w * h; ++i) pic.pixels()[i] = colour;
}

// Every cell blank, the party alone at (x, y), every picture a solid colour;
// the view buffer all colour 0 as after a map start.
inline void SmallWorld(int16_t x, int16_t y) {
    roam::state = roam::RoamState{};
    roam::state.mainState.posX = x;
    roam::state.mainState.posY = y;
    roam::state.mainState.partySize = 5;
    for (int k = 2; k <= 5; ++k) roam::state.party[k] = {0, x, y, 0, 0};
    for (int t = 0; t < 16; ++t) Solid(roam::state.tilePics[t], 24, 16, uint8_t(kTileColour + t));
    roam::state.tallPic = tudo::Picture(tudo::Picture::WordsFor(24, 32));
    roam::state.tallPic.SetSize(24, 32);
    for (int i = 0; i < 24 * 32; ++i) roam::state.tallPic.pixels()[i] = i < 24 * 16 ? kTallTop : kTallBottom;
    roam::state.tallPic.pixels()[0] = 0;  // a transparent corner shows the cell above
    for (int k = 1; k <= 5; ++k)
        for (int p = 1; p <= 7; ++p) Solid(roam::state.partySprites[k].pic[p], 14, 29, uint8_t(kLeaderColour + k - 1));
}

// The pixel of view buffer (x, y) as the screen shows it.
inline uint8_t ViewPixel(int x, int y) {
    return tudo::ScreenMemory()[(roam::kViewY + y) * tudo::kScreenWidth + roam::kViewX + x];
}

}  // namespace roam_fixtures
