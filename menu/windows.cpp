#include "menu/windows.h"

#include <algorithm>

#include "menu/text.h"
#include "tudo/video.h"

namespace menu {

namespace {

void FillRect(int x1, int y1, int x2, int y2, uint8_t colour) {
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, tudo::kScreenWidth - 1);
    y2 = std::min(y2, tudo::kScreenHeight - 1);
    uint8_t* screen = tudo::ScreenMemory();
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) screen[y * tudo::kScreenWidth + x] = colour;
}

void Outline(int x1, int y1, int x2, int y2, uint8_t colour) {
    FillRect(x1, y1, x2, y1, colour);
    FillRect(x1, y2, x2, y2, colour);
    FillRect(x1, y1, x1, y2, colour);
    FillRect(x2, y1, x2, y2, colour);
}

}  // namespace

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    Outline(x1, y1, x2, y2, kOuterOutline);
    Outline(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kInnerOutline);
    FillRect(x1 + 2, y1 + 2, x2 - 2, y2 - 2, kWindowFill);
}

void DrawEntry(int16_t x, int16_t y, const std::string& text, bool highlighted) {
    const int16_t* c = highlighted ? kHighlightColours : kEntryColours;
    DrawText(x, y, 1, c[0], c[1], c[2], text, kMenuFont);
}

void LabelBox(int16_t x, int16_t y, const std::string& text) {
    DrawFrame(x, y, x + 68, y + 13);
    DrawEntry(x + 3, y + 2, text, false);
}

void TextPanel(int16_t count, int16_t x, int16_t y, const std::string& line1, const std::string& line2,
               const std::string& line3, const std::string& line4, const std::string& line5,
               const std::string& line6, const std::string& line7, const std::string& line8,
               const std::string& line9) {
    const std::string* lines[9] = {&line1, &line2, &line3, &line4, &line5, &line6, &line7, &line8, &line9};
    DrawFrame(x, y, x + 98, y + 10 * count + 5);
    for (int i = 1; i <= 9; ++i) DrawEntry(x + 3, int16_t(y + 3 + 10 * (i - 1)), *lines[i - 1], false);
}

}  // namespace menu
