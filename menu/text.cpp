/*
 * Turns strings into pixels by writing font glyphs straight into the screen memory. DrawText moves
 * a pen one cell per character and passes each character that has a glyph to DrawGlyph. The font
 * buffer and its file name are shared between calls, and a file is loaded only when the name asked
 * for differs from the one held.
 */
#include "menu/text.h"

#include "tudo/fatal.h"
#include "tudo/picture.h"
#include "tudo/video.h"

namespace menu {

namespace {

// One font in memory at a time; a screen that mixes both fonts reloads the
// file at each switch, which saves the memory of a second buffer.
std::vector<uint16_t> fontBuffer;
// Names the file whose words are in fontBuffer; the two must change together, or DrawText would
// draw with the wrong font.
std::string fontName;

void LoadFont(const std::string& fontFile) {
    int32_t length = tudo::FileSize(fontFile);
    if (length == 0) tudo::Fatal("font file " + fontFile + " is missing or empty");
    std::vector<uint16_t> buffer(size_t(length) / 2);
    tudo::LoadImage(fontFile, reinterpret_cast<uint8_t*>(buffer.data()), buffer.size() * 2);
    int width = buffer.empty() ? 0 : buffer[0] / 8;
    int height = buffer.size() < 2 ? 0 : buffer[1];
    size_t glyphBytes = size_t(width) * height + 4;
    if (width == 0 || height == 0 || size_t(length) - 7 < glyphBytes * kGlyphCount)
        tudo::Fatal("font file " + fontFile + " does not hold the 82 glyphs");
    fontBuffer = std::move(buffer);
    fontName = fontFile;
}

bool IsAccent(char c) { return c == '\'' || c == '^' || c == '~'; }

}  // namespace

void DrawText(int16_t x, int16_t y, int16_t spacing, int16_t colour1, int16_t colour2, int16_t colour3,
              const std::string& text, const std::string& fontFile) {
    if (fontFile != fontName) LoadFont(fontFile);
    int advance = fontBuffer[0] / 8 + spacing;
    // Starts one cell to the left because the loop advances before it draws, which puts the first
    // character at x.
    int pen = x - advance;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        pen += advance;
        int16_t glyph = GlyphNumber(c);
        // The pen has already moved, so a character without a glyph leaves an empty cell.
        if (glyph < 0) continue;
        DrawGlyph(int16_t(pen), y, colour1, colour2, colour3, glyph, fontBuffer);
        // With "^e" and an advance of 9, the accent is drawn at x, the pen drops to x - 9, and the
        // e lands on x again.
        if (IsAccent(c)) pen -= advance;
        // The cedilla is the comma in front of a "c".
        if (c == ',' && i + 1 < text.size() && (text[i + 1] == 'c' || text[i + 1] == 'C')) pen -= advance;
    }
}

void DrawGlyph(int16_t penX, int16_t y, int16_t colour1, int16_t colour2, int16_t colour3, int16_t glyph,
               const std::vector<uint16_t>& font) {
    int width = font[0] / 8;
    int height = font[1];
    // A glyph is 4 bytes followed by one byte per pixel: at 8 by 10 pixels, glyph 2 has its pixels
    // at byte 2 * 84 + 4 = 172.
    const uint8_t* source = reinterpret_cast<const uint8_t*>(font.data()) + size_t(glyph) * (width * height + 4) + 4;
    uint8_t* screen = tudo::ScreenMemory();
    for (int i = 1; i <= height; ++i) {
        for (int j = 1; j <= width; ++j) {
            // The pointer moves on before either skip below, so transparent and clipped pixels
            // keep the rows aligned.
            uint8_t v = *source++;
            if (v == 0) continue;
            int px = penX + j, py = y + i;
            if (px < 0 || px >= tudo::kScreenWidth || py < 0 || py >= tudo::kScreenHeight) continue;
            uint8_t colour = v == 1 ? uint8_t(colour1) : v == 2 ? uint8_t(colour2) : v == 3 ? uint8_t(colour3) : v;
            screen[py * tudo::kScreenWidth + px] = colour;
        }
    }
}

}  // namespace menu
