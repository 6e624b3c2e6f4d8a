/*
 * Composes the cells around the party, the party itself and the pointer into viewBuffer, then
 * copies the buffer to the screen in one go at the retrace. Rows go from top to bottom because
 * tall pictures reach up over the row above. DrawView skips this work when a key built from its
 * inputs matches the last one and the screen still holds the buffer, so a new input to the drawing
 * must also enter KeyOfView. Code that writes the buffer itself has to call ForgetView.
 */
#include "roam/map_view.h"

#include <cstring>

#include "menu/screen_boxes.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace roam {

namespace {

// OpaqueCopy takes its column in steps of two pixels: px 24 becomes 12. The step rates move
// scrollX by even amounts from 24, so px stays even and the halving loses nothing.
void Opaque(const tudo::Picture& pic, int16_t px, int16_t py) { tudo::OpaqueCopy(px / 2, py, pic, state.viewBuffer); }

bool Between(int16_t low, int16_t v, int16_t high) { return low <= v && v <= high; }

void DrawPointer() {
    switch (state.pointerMode) {
        case 0: tudo::MaskedPut(state.mouseX, state.mouseY, state.cursorPics[1], state.viewBuffer); break;
        case 1: tudo::MaskedPut(state.mouseX, state.mouseY, state.cursorPics[4], state.viewBuffer); break;
        case 2: tudo::MaskedPut(state.mouseX, state.mouseY, state.cursorPics[3], state.viewBuffer); break;
        case 3: tudo::MaskedPut(state.mouseX, state.mouseY, state.cursorPics[2], state.viewBuffer); break;
        case 4: tudo::MirroredMaskedPut(state.mouseX, state.mouseY, state.cursorPics[2], state.viewBuffer); break;
        default: break;
    }
}

}  // namespace

// Letters index the pictures in order: 'k' is tile 1 + 2 = 3, 'K' tile 9 + 2 = 11, 'c' picture 3
// of object set 1. Cells drawn at py - 16 or py - 15 also cover part of the row above, which must
// already be drawn.
void DrawCell(char cell, int16_t px, int16_t py) {
    if (cell == ' ') {
        Opaque(state.tilePics[0], px, py);
    } else if (cell >= 'i' && cell <= 'o') {
        Opaque(state.tilePics[1 + (cell - 'i')], px, py);
    } else if (cell == '|') {
        Opaque(state.tilePics[8], px, py);
    } else if (cell >= 'I' && cell <= 'O') {
        Opaque(state.tilePics[9 + (cell - 'I')], px, py);
    } else if (cell == 'p') {
        Opaque(state.tilePics[9], px, py - 16);
        Opaque(state.tilePics[8], px, py);
    } else if (cell == 'P') {
        Opaque(state.tilePics[9], px, py - 16);
        Opaque(state.tilePics[9], px, py);
    } else if (cell == 'h') {
        tudo::MaskedPut(px, py - 16, state.tallPic, state.viewBuffer);
    } else if (cell >= 'a' && cell <= 'g') {
        Opaque(state.tilePics[0], px, py);
        tudo::MaskedPut(px + 5, py - 15, state.objectSprites[1].pic[1 + (cell - 'a')], state.viewBuffer);
    } else if (cell >= 'A' && cell <= 'G') {
        Opaque(state.tilePics[7], px, py);
        tudo::MaskedPut(px + 5, py - 15, state.objectSprites[2].pic[1 + (cell - 'A')], state.viewBuffer);
    }
    // '.' and every other character leave the buffer as the last frame drew it.
}

// The offset is subtracted, so a walker starts on the cell it left and slides to cc, rr. For the
// leader dx equals scrollX and the two cancel: it stays at x 24 * 5 + 5 = 125 while the map moves
// under it.
void DrawCharacter(int16_t pose, int16_t dx, int16_t dy, int16_t cc, int16_t rr, const SpriteSet& set) {
    const int16_t x = 24 * cc + state.scrollX - dx + 5;
    const int16_t y = 16 * rr + state.scrollY - dy - 15;
    const tudo::Picture* const p = set.pic.data();
    auto plain = [&](int k) { tudo::MaskedPut(x, y, p[k], state.viewBuffer); };
    auto mirrored = [&](int k) { tudo::MirroredMaskedPut(x, y, p[k], state.viewBuffer); };
    const bool second = state.walkFrame != 0;
    switch (pose) {
        case 0: plain(1); break;
        case 1:
            // The stride shows only in the middle of the step. Going up at speed 0, dy -15 to -13
            // stands, -12 to -4 strides and -3 onward stands; on the next step walkFrame picks the
            // mirrored stride.
            if (!second) Between(-12, dy, -4) ? plain(5) : plain(6);
            else Between(-14, dy, -2) ? mirrored(5) : plain(6);
            break;
        case 2:
            if (!second) Between(4, dy, 12) ? plain(7) : plain(1);
            else Between(2, dy, 14) ? mirrored(7) : plain(1);
            break;
        case 3:
            if (!second) Between(-26, dx, -6) ? mirrored(3) : mirrored(2);
            else Between(-28, dx, -4) ? mirrored(4) : mirrored(2);
            break;
        case 4:
            if (!second) Between(6, dx, 26) ? plain(4) : plain(2);
            else Between(4, dx, 28) ? plain(3) : plain(2);
            break;
        default: break;
    }
}

namespace {

ViewKey KeyOfView() {
    ViewKey key;
    key.posX = state.mainState.posX;
    key.posY = state.mainState.posY;
    key.scrollX = state.scrollX;
    key.scrollY = state.scrollY;
    key.facing = state.facing;
    key.walkFrame = state.walkFrame;
    key.pointerMode = state.pointerMode;
    // A hidden pointer is drawn nowhere.
    if (state.pointerMode >= 0 && state.pointerMode <= 4) {
        key.mouseX = state.mouseX;
        key.mouseY = state.mouseY;
    }
    for (int k = 2; k <= 5; ++k) key.followers[k - 2] = state.party[k];
    size_t i = 0;
    for (int16_t r = -1; r <= 11; ++r)
        for (int16_t c = -1; c <= 11; ++c) {
            // Column and row 5 are the party's cell: at posX 1, c = -1 gives x = -5, which is off
            // the map and kept as '\0'.
            const int16_t x = state.mainState.posX + c - 5, y = state.mainState.posY + r - 5;
            key.cells[i++] = OnMap(x, y) ? Cell(x, y) : '\0';
        }
    key.pictures = state.picturesLoaded;
    return key;
}

// Whether the screen shows the view buffer where the view goes.
bool ScreenShowsView() {
    const tudo::Picture& view = state.viewBuffer;
    if (view.width() != kViewWidth || view.height() != kViewHeight) return false;
    const uint8_t* screen = tudo::ScreenMemory();
    for (int row = 0; row < kViewHeight; ++row)
        if (std::memcmp(screen + (kViewY + row) * tudo::kScreenWidth + kViewX, view.pixels() + row * kViewWidth,
                        kViewWidth) != 0)
            return false;
    return true;
}

// Composing the same view again over the buffer it left gives the same
// pixels (each pixel ends as the last picture drawn over it left it, or as
// it was), so a view unchanged on a screen unchanged needs nothing drawn.
bool ViewStillShown(const ViewKey& key) {
    return state.composedKeyValid && key == state.composedKey && ScreenShowsView();
}

void ComposeView() {
    // Row and column -1 come into sight while scrolling; row 11 starts at y 176, below the view,
    // but its tall pictures reach up to 160, inside the 162 lines.
    for (int16_t r = -1; r <= 11; ++r) {
        for (int16_t c = -1; c <= 11; ++c) {
            const int16_t x = state.mainState.posX + c - 5, y = state.mainState.posY + r - 5;
            if (OnMap(x, y)) DrawCell(Cell(x, y), 24 * c + state.scrollX, 16 * r + state.scrollY);
        }
        // A follower walking up is drawn after the row below its cell, so
        // that row's tiles do not cover its feet.
        for (int16_t k = 5; k >= 2; --k) {
            const Member& m = state.party[k];
            const int16_t row = m.y - state.mainState.posY + 5;
            if ((m.dy < 0 && row + 1 == r) || (m.dy >= 0 && row == r))
                DrawCharacter(m.pose, m.dx, m.dy, m.x - state.mainState.posX + 5, row, state.partySprites[k]);
        }
        // The followers' rule applied to row 5. Coming after their loop, it puts the leader in
        // front of those drawn in the same pass.
        if ((r == 6 && state.scrollY < 0) || (r == 5 && state.scrollY >= 0))
            DrawCharacter(state.facing, state.scrollX, state.scrollY, 5, 5, state.partySprites[1]);
    }
    DrawPointer();
}

}  // namespace

void DrawView() {
    const ViewKey key = KeyOfView();
    if (ViewStillShown(key)) {
        // Standing still, the loop is paced by the retrace all the same.
        tudo::WaitNextRetrace();
        return;
    }
    ComposeView();
    state.composedKey = key;
    state.composedKeyValid = true;
    ++state.viewsComposed;
    tudo::WaitNextRetrace();
    tudo::PutPicture(kViewX, kViewY, state.viewBuffer);
}

void ForgetView() { state.composedKeyValid = false; }

void DrawViewOutlines() {
    menu::OutlineBox(23, 10, 294, 173, 1);
    menu::OutlineBox(22, 9, 295, 174, 3);
    menu::OutlineBox(21, 8, 296, 175, 28);
}

void DrawViewFrame() {
    // The bands stop where the outer outline begins, at x 21 and y 8, so together with the
    // outlines and the view they replace whatever a dialog drew.
    menu::FillBox(0, 0, 20, 199, 0);
    menu::FillBox(0, 0, 319, 7, 0);
    menu::FillBox(297, 0, 319, 199, 0);
    menu::FillBox(0, 176, 319, 199, 0);
    DrawViewOutlines();
    tudo::PutPicture(kViewX, kViewY, state.viewBuffer);
}

}  // namespace roam
