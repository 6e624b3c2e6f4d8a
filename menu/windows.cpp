/*
 * Builds each window from a frame with text entries on top. LabelBox and TextPanel draw the frame
 * first, because its fill would cover the text.
 */
#include "menu/windows.h"

#include "menu/screen_boxes.h"
#include "menu/text.h"
#include "tudo/video.h"

namespace menu {

void DrawFrame(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    OutlineBox(x1, y1, x2, y2, kOuterOutline);
    // Each layer lies one pixel further in, so text has to stay at least 2 pixels inside the
    // corners.
    OutlineBox(x1 + 1, y1 + 1, x2 - 1, y2 - 1, kInnerOutline);
    FillBox(x1 + 2, y1 + 2, x2 - 2, y2 - 2, kWindowFill);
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
    // Three lines at y 70 give a frame down to y 105, with the lines at y 73, 83 and 93. Text in a
    // line past count would land below the frame.
    DrawFrame(x, y, x + 98, y + 10 * count + 5);
    for (int i = 1; i <= 9; ++i) DrawEntry(x + 3, int16_t(y + 3 + 10 * (i - 1)), *lines[i - 1], false);
}

}  // namespace menu
