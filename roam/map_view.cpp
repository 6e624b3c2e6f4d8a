#include "roam/map_view.h"

#include "menu/screen_boxes.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace roam {

namespace {

void Opaque(const tudo::Picture& pic, int16_t px, int16_t py) { tudo::OpaqueCopy(px / 2, py, pic, viewBuffer); }

bool Between(int16_t low, int16_t v, int16_t high) { return low <= v && v <= high; }

void DrawPointer() {
    switch (pointerMode) {
        case 0: tudo::MaskedPut(mouseX, mouseY, cursorPics[1], viewBuffer); break;
        case 1: tudo::MaskedPut(mouseX, mouseY, cursorPics[4], viewBuffer); break;
        case 2: tudo::MaskedPut(mouseX, mouseY, cursorPics[3], viewBuffer); break;
        case 3: tudo::MaskedPut(mouseX, mouseY, cursorPics[2], viewBuffer); break;
        case 4: tudo::MirroredMaskedPut(mouseX, mouseY, cursorPics[2], viewBuffer); break;
        default: break;
    }
}

}  // namespace

void DrawCell(char cell, int16_t px, int16_t py) {
    if (cell == ' ') {
        Opaque(tilePics[0], px, py);
    } else if (cell >= 'i' && cell <= 'o') {
        Opaque(tilePics[1 + (cell - 'i')], px, py);
    } else if (cell == '|') {
        Opaque(tilePics[8], px, py);
    } else if (cell >= 'I' && cell <= 'O') {
        Opaque(tilePics[9 + (cell - 'I')], px, py);
    } else if (cell == 'p') {
        Opaque(tilePics[9], px, py - 16);
        Opaque(tilePics[8], px, py);
    } else if (cell == 'P') {
        Opaque(tilePics[9], px, py - 16);
        Opaque(tilePics[9], px, py);
    } else if (cell == 'h') {
        tudo::MaskedPut(px, py - 16, tallPic, viewBuffer);
    } else if (cell >= 'a' && cell <= 'g') {
        Opaque(tilePics[0], px, py);
        tudo::MaskedPut(px + 5, py - 15, objectSprites[1].pic[1 + (cell - 'a')], viewBuffer);
    } else if (cell >= 'A' && cell <= 'G') {
        Opaque(tilePics[7], px, py);
        tudo::MaskedPut(px + 5, py - 15, objectSprites[2].pic[1 + (cell - 'A')], viewBuffer);
    }
    // '.' and every other character leave the buffer as the last frame drew it.
}

void DrawCharacter(int16_t pose, int16_t dx, int16_t dy, int16_t cc, int16_t rr, const SpriteSet& set) {
    const int16_t x = 24 * cc + scrollX - dx + 5;
    const int16_t y = 16 * rr + scrollY - dy - 15;
    const tudo::Picture* const p = set.pic;
    auto plain = [&](int k) { tudo::MaskedPut(x, y, p[k], viewBuffer); };
    auto mirrored = [&](int k) { tudo::MirroredMaskedPut(x, y, p[k], viewBuffer); };
    const bool second = walkFrame != 0;
    switch (pose) {
        case 0: plain(1); break;
        case 1:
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

void DrawView() {
    for (int16_t r = -1; r <= 11; ++r) {
        for (int16_t c = -1; c <= 11; ++c) {
            const int16_t x = mainState.posX + c - 5, y = mainState.posY + r - 5;
            if (OnMap(x, y)) DrawCell(Cell(x, y), 24 * c + scrollX, 16 * r + scrollY);
        }
        // A follower walking up is drawn after the row below its cell, so
        // that row's tiles do not cover its feet.
        for (int16_t k = 5; k >= 2; --k) {
            const Member& m = party[k];
            const int16_t row = m.y - mainState.posY + 5;
            if ((m.dy < 0 && row + 1 == r) || (m.dy >= 0 && row == r))
                DrawCharacter(m.pose, m.dx, m.dy, m.x - mainState.posX + 5, row, partySprites[k]);
        }
        if ((r == 6 && scrollY < 0) || (r == 5 && scrollY >= 0))
            DrawCharacter(facing, scrollX, scrollY, 5, 5, partySprites[1]);
    }
    DrawPointer();
    tudo::WaitNextRetrace();
    tudo::PutPicture(kViewX, kViewY, viewBuffer);
}

void DrawViewOutlines() {
    menu::OutlineBox(23, 10, 294, 173, 1);
    menu::OutlineBox(22, 9, 295, 174, 3);
    menu::OutlineBox(21, 8, 296, 175, 28);
}

void DrawViewFrame() {
    menu::FillBox(0, 0, 20, 199, 0);
    menu::FillBox(0, 0, 319, 7, 0);
    menu::FillBox(297, 0, 319, 199, 0);
    menu::FillBox(0, 176, 319, 199, 0);
    DrawViewOutlines();
    tudo::PutPicture(kViewX, kViewY, viewBuffer);
}

}  // namespace roam
