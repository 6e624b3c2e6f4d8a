/*
 * Draws the mark of a blow straight into screen memory and plays its sound. One table pairs each
 * slash with a sample, a playback rate and up to three line segments, and both PlaySlashSound and
 * DrawSlashShape look it up through ShapeOf, so picture and sound agree. The punch has no segments
 * and is drawn by pen commands instead. Nothing here goes into liveField, so the next ShowField
 * wipes the mark.
 */
#include "fight/shapes.h"

#include <cstdlib>

#include "fight/battle.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace fight {

namespace {

// The punch's pen string sets the same colour with its own "c5", so a new colour has to be changed
// in both places.
constexpr uint8_t kSlashColour = 5;

struct Segment {
    int16_t x1, y1, x2, y2;  // x from the left edge of the position
};

struct Shape {
    const char* sound;
    int32_t rate;
    Segment lines[3];
    int16_t count;
};

// Index 0 is the punch; its drawing is the pen string below.
const Shape kShapes[7] = {
    {"voc\\pah.voc", 13000, {}, 0},
    {"voc\\zum.voc", 14000, {{10, 135, 54, 95}}, 1},
    {"voc\\zum.voc", 14000, {{10, 95, 54, 135}}, 1},
    {"voc\\vush.voc", 19000, {{10, 108, 54, 108}}, 1},
    {"voc\\vush.voc", 11000, {{10, 140, 54, 90}}, 1},
    {"voc\\vush.voc", 18000, {{8, 96, 52, 136}, {10, 95, 54, 135}, {12, 94, 56, 134}}, 3},
    {"voc\\vush.voc", 18000, {{8, 134, 52, 94}, {10, 135, 54, 95}, {12, 136, 56, 96}}, 3},
};

const Shape& ShapeOf(int16_t shape) { return kShapes[shape >= 1 && shape <= 6 ? shape : 0]; }

void Plot(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= tudo::kScreenWidth || y >= tudo::kScreenHeight) return;
    tudo::ScreenMemory()[y * tudo::kScreenWidth + x] = colour;
}

}  // namespace

// Steps one pixel at a time and lets the error term decide whether x, y or both move. Both tests
// use the one doubled value, which is what permits a diagonal step: (0, 0) to (2, 1) plots (0, 0),
// (1, 1) and (2, 1). Equal ends plot a single pixel.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy, x = x1, y = y1;
    for (;;) {
        Plot(x, y, colour);
        if (x == x2 && y == y2) return;
        int twice = 2 * error;
        if (twice >= dy) error += dy, x += sx;
        if (twice <= dx) error += dx, y += sy;
    }
}

// Each stroke starts where the last one ended. A letter without a number counts as 0, and an
// unknown letter is skipped together with its number.
void DrawPenCommands(int16_t x, int16_t y, const std::string& commands) {
    uint8_t colour = 15;
    size_t at = 0;
    while (at < commands.size()) {
        char command = commands[at++];
        if (command == ' ') continue;
        int n = 0;
        while (at < commands.size() && commands[at] >= '0' && commands[at] <= '9') n = 10 * n + (commands[at++] - '0');
        int16_t nx = x, ny = y;
        switch (command) {
            case 'c': colour = uint8_t(n); continue;
            case 'u': ny = int16_t(y - n); break;
            case 'd': ny = int16_t(y + n); break;
            case 'l': nx = int16_t(x - n); break;
            case 'r': nx = int16_t(x + n); break;
            default: continue;
        }
        DrawLine(x, y, nx, ny, colour);
        x = nx, y = ny;
    }
}

void PlaySlashSound(int16_t shape) { tudo::PlaySample(ShapeOf(shape).sound, ShapeOf(shape).rate); }

void DrawSlashShape(int16_t target, int16_t shape) {
    const Shape& s = ShapeOf(shape);
    if (s.count == 0) {
        // For target 1 the pen starts at (32, 110) and leaves a plus from 27 to 37 across and 105
        // to 115 down.
        DrawPenCommands(int16_t(64 * target - 32), 110, "c5 u5 d10 u5 l5 r10");
        return;
    }
    // Positions are 64 pixels apart, so shape 1 on target 2 runs from (74, 135) to (118, 95).
    const int16_t x0 = int16_t(64 * (target - 1));
    for (int16_t k = 0; k < s.count; ++k)
        DrawLine(int16_t(x0 + s.lines[k].x1), s.lines[k].y1, int16_t(x0 + s.lines[k].x2), s.lines[k].y2, kSlashColour);
}

}  // namespace fight
