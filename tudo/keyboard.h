// The key-state table, the typed-key buffer and the mouse.
#pragma once
#include <cstdint>

namespace tudo {

constexpr int16_t kKeyEsc = 1;
constexpr int16_t kKeyEnter = 28;
constexpr int16_t kKeyUp = 72;
constexpr int16_t kKeyLeft = 75;
constexpr int16_t kKeyRight = 77;
constexpr int16_t kKeyDown = 80;
constexpr int16_t kKeyDel = 83;
constexpr int16_t kKeyF10 = 68;

// 1..128: the state of that key (1 held); -1 installs the handler, -2 removes
// it; anything else 0.
int16_t KeyState(int16_t n);
void InstallKeyboard();
void RemoveKeyboard();
// 0 none, 1 up, 2 down, 3 left, 4 right, 5 up-left, 6 up-right,
// 7 down-right, 8 down-left.
int16_t ArrowDirection();

// The typed-key buffer that takes key presses while no handler is installed.
// Each entry is the scan code in the high byte and the character in the low.
bool KeyPressed();
uint16_t ReadTypedKey();  // 0 when the buffer is empty
void DrainTypedKeys();

extern int16_t mousePresent;
void MouseReset();
void MouseSetRange(int16_t x1, int16_t x2, int16_t y1, int16_t y2);
void MouseRead(int16_t& x, int16_t& y, int16_t& buttons);

}  // namespace tudo
