// Fixture fonts, pointers and input scripts for the text and widget tests.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_dir.h"
#include "tests/support/script.h"
#include "tudo/keyboard.h"
#include "tudo/video.h"

namespace ui_fixtures {

// The glyph order of the fonts: character i of this text is glyph i.
inline const std::string kGlyphOrder =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?()@#$/*-+=:;`'^~";

constexpr int kFontWidth = 6;
constexpr int kFontHeight = 8;
constexpr int kPointerColour = 77;

// A font of 82 glyphs whose pixel (row, column) of glyph k is pixel(k, row, column).
inline std::vector<uint8_t> FontImage(const std::function<uint8_t(int, int, int)>& pixel, int glyphs = 82) {
    std::vector<uint8_t> data;
    for (int k = 0; k < glyphs; ++k) {
        data.insert(data.end(), {uint8_t(kFontWidth * 8), 0, uint8_t(kFontHeight), 0});
        for (int r = 0; r < kFontHeight; ++r)
            for (int c = 0; c < kFontWidth; ++c) data.push_back(pixel(k, r, c));
    }
    return testing_support::MemoryImage(data);
}

constexpr int kMarkerBase = 160;  // clear of the window colours

// Each glyph is one pixel of value 160 + k in its left column: accents and
// punctuation in the top row, letters and digits in the row below, so an
// accent and its letter in one cell can both be read back.
inline std::vector<uint8_t> MarkerFont() {
    return FontImage([](int k, int r, int c) { return uint8_t(c == 0 && r == (k >= 62 ? 0 : 1) ? kMarkerBase + k : 0); });
}

// Reads back the cells of a marker-font text drawn at (x, y) with the given
// advance: each cell as the characters drawn into it, top row first. A
// marker off the cell grid reads as "?". `screen` may also be the pixels of
// a shot of the whole screen.
inline std::vector<std::string> ReadCells(int x, int y, int advance, const uint8_t* screen = tudo::ScreenMemory()) {
    std::vector<std::string> cells;
    for (int row = y + 1; row <= y + 2; ++row)
        for (int px = x + 1; px < tudo::kScreenWidth; ++px) {
            uint8_t v = screen[row * tudo::kScreenWidth + px];
            if (v < kMarkerBase || v >= kMarkerBase + 82) continue;
            size_t cell = (px - x - 1) / advance;
            if (cells.size() <= cell) cells.resize(cell + 1);
            cells[cell] += (px - x - 1) % advance ? '?' : kGlyphOrder[v - kMarkerBase];
        }
    return cells;
}

// The same cells as one line, an empty cell read as a blank.
inline std::string ReadLine(int x, int y, int advance, const uint8_t* screen = tudo::ScreenMemory()) {
    std::string line;
    for (const std::string& cell : ReadCells(x, y, advance, screen)) line += cell.empty() ? " " : cell;
    return line;
}

// A 16x12 pointer in colour 77 with a transparent left column.
inline std::vector<uint8_t> PointerImage() {
    std::vector<uint8_t> pixels(16 * 12, kPointerColour);
    for (int r = 0; r < 12; ++r) pixels[r * 16] = 0;
    return testing_support::PictureImage(16, 12, pixels);
}

inline bool PointerOnScreen() {
    const uint8_t* screen = tudo::ScreenMemory();
    for (int i = 0; i < tudo::kScreenWidth * tudo::kScreenHeight; ++i)
        if (screen[i] == kPointerColour) return true;
    return false;
}

// Timed input for the headless machine, one event a second from 1 s on so
// that every event falls into polls of its own.
struct Script {
    testing_support::Script events;
    int t = 1000;

    Script& Shot(int at, const std::string& file) {
        events.Shot(at, file);
        return *this;
    }
    Script& Press(int code) {
        events.Press(code, t, 300);
        t += 1000;
        return *this;
    }
    Script& Move(int x, int y) {
        events.Mouse(t, x, y);
        t += 300;
        return *this;
    }
    // Moves up to (x, y) in three steps, so the pointer shows, then clicks.
    Script& Click(int x, int y, int button = 1) {
        Move(x - 2, y).Move(x - 1, y).Move(x, y);
        events.Mouse(t, x, y, button).Mouse(t + 300, x, y);
        t += 1000;
        return *this;
    }
    // A widget still waiting after the last event ends with tudo::SessionEnd.
    std::string Finish() const {
        testing_support::Script all = events;
        return all.Stop(t + 5000).text;
    }
};

// A game directory with marker fonts, a pointer and the options. Every test
// writes the same fonts, so the font kept in memory between tests is right.
struct UiGame {
    testing_support::GameDir dir;

    UiGame() {
        dir.Write("fonte.fnt", ui_fixtures::MarkerFont());
        dir.Write("fonte2.fnt", ui_fixtures::MarkerFont());
        dir.Write("gif/mouse.p1", ui_fixtures::PointerImage());
        SetLanguage(0);
    }
    ~UiGame() { unsetenv("MORVANE_SCRIPT"); }

    void SetLanguage(int language) {
        dir.Write("options.dat", " " + std::to_string(language) + " \r\n 1 \r\n 1 \r\n 2 \r\n 0 \r\n");
    }
    // The machine reads its script when it is made, at its first use here.
    void Start(Script& script) {
        dir.Write("script.txt", script.Finish());
        setenv("MORVANE_SCRIPT", "script.txt", 1);
        tudo::MouseReset();
    }
};

}  // namespace ui_fixtures
