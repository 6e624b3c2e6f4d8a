/*
 * Writes plain boxes straight into screen memory and builds points labels. Outlines are made of
 * four thin filled boxes, so all clipping happens in FillBox.
 */
#include "menu/screen_boxes.h"

#include <algorithm>

#include "tudo/video.h"

namespace menu {

void FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // A box wholly off the screen, or with its corners swapped, leaves an empty range and draws
    // nothing.
    int left = std::max<int>(x1, 0), top = std::max<int>(y1, 0);
    int right = std::min<int>(x2, tudo::kScreenWidth - 1), bottom = std::min<int>(y2, tudo::kScreenHeight - 1);
    uint8_t* screen = tudo::ScreenMemory();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) screen[y * tudo::kScreenWidth + x] = colour;
}

void OutlineBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    // Each side is clipped by itself, so a side beyond the screen vanishes instead of moving to
    // the edge.
    FillBox(x1, y1, x2, y1, colour);
    FillBox(x1, y2, x2, y2, colour);
    FillBox(x1, y1, x1, y2, colour);
    FillBox(x2, y1, x2, y2, colour);
}

std::string LabelledNumber(const std::string& label, int32_t value) {
    // The space stands where a minus sign would.
    return label + (value < 0 ? "" : " ") + std::to_string(value);
}

}  // namespace menu
