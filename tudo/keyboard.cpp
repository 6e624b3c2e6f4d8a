#include "tudo/keyboard.h"

#include <cstring>

#include "tudo/platform/machine.h"

namespace tudo {
namespace {

using platform::M;

// The program's own key table, fed from the machine's key events while the
// handler is installed.
struct KeyboardModule {
    uint64_t generation = 0;
    bool ready = false;      // the table exists
    bool installed = false;  // the handler is hooked in
    int16_t keyTable[129];
    bool unreadPress[128];     // pressed since the key was last read
    bool pendingRelease[128];  // released before that press was read
};
KeyboardModule kb;

KeyboardModule& Module() {
    M();
    if (kb.generation != platform::MachineGeneration()) {
        kb = KeyboardModule{};
        kb.generation = platform::MachineGeneration();
    }
    return kb;
}

void BuildTable(KeyboardModule& k) {
    std::memset(k.keyTable, 0, sizeof k.keyTable);
    std::memset(k.unreadPress, 0, sizeof k.unreadPress);
    std::memset(k.pendingRelease, 0, sizeof k.pendingRelease);
    k.ready = true;
}

// Takes the key events the machine has queued. A key pressed and released
// between two reads still reads as held once.
void DrainEvents(KeyboardModule& k) {
    platform::Machine& m = M();
    platform::MachineLock hold;
    while (m.keyTail != m.keyHead) {
        platform::KeyEvent e = m.keyRing[m.keyTail];
        m.keyTail = (m.keyTail + 1) % platform::kKeyRingSize;
        if (e.down) {
            k.keyTable[e.code] = 1;
            k.unreadPress[e.code] = true;
            k.pendingRelease[e.code] = false;
        } else if (k.unreadPress[e.code]) {
            k.pendingRelease[e.code] = true;
        } else {
            k.keyTable[e.code] = 0;
        }
    }
}

// A click reads as held from the first read after its press until two
// frames later, however soon it was released: the menus read the mouse
// several times a pass (the pointer's step, the right button's cancel, the
// left button's pick) with a retrace wait between passes, so a press seen
// by one read only would go to whichever read came first.
constexpr uint64_t kClickHoldUs = 2 * 1000000 / platform::kRetraceHz;

int32_t LatchedButtons(platform::Machine& m) {
    if (m.mouseClicks) {
        if (!m.clickSeen) {
            m.clickSeen = 1;
            m.clickSeenUs = m.nowUs;
        } else if (m.nowUs - m.clickSeenUs >= kClickHoldUs) {
            m.mouseClicks = 0;
            m.clickSeen = 0;
        }
    }
    return m.seenMouseButtons | m.mouseClicks;
}

}  // namespace

int16_t KeyState(int16_t n) {
    KeyboardModule& k = Module();
    if (!k.ready) BuildTable(k);
    if (n >= 1 && n <= 128) {
        platform::PollStep();
        if (k.installed) DrainEvents(k);
        int16_t state = k.keyTable[n];
        if (n < 128) {
            k.unreadPress[n] = false;
            if (k.pendingRelease[n]) {
                k.pendingRelease[n] = false;
                k.keyTable[n] = 0;
            }
        }
        return state;
    }
    if (n == -1 && !k.installed) {
        platform::Machine& m = M();
        platform::MachineLock hold;
        m.handlerInstalled = 1;
        m.keyTail = m.keyHead;
        k.installed = true;
    } else if (n == -2 && k.installed) {
        platform::Machine& m = M();
        platform::MachineLock hold;
        m.handlerInstalled = 0;
        k.installed = false;
        k.ready = false;
    }
    return 0;
}

void InstallKeyboard() { KeyState(-1); }
void RemoveKeyboard() { KeyState(-2); }

int16_t ArrowDirection() {
    bool left = KeyState(kKeyLeft), right = KeyState(kKeyRight);
    bool up = KeyState(kKeyUp), down = KeyState(kKeyDown);
    int vertical = 0;
    if (up) vertical = -1;
    if (down) vertical = 1;
    if (vertical == 0) return left ? 3 : right ? 4 : 0;
    if (vertical < 0) return left ? 5 : right ? 6 : 1;
    return left ? 8 : right ? 7 : 2;
}

bool KeyPressed() {
    platform::PollStep();
    platform::MachineLock hold;
    return M().typedCount > 0;
}

uint16_t ReadTypedKey() {
    platform::PollStep();
    platform::Machine& m = M();
    platform::MachineLock hold;
    if (m.typedCount == 0) return 0;
    uint16_t key = m.typed[m.typedHead];
    m.typedHead = (m.typedHead + 1) % platform::kTypedKeySize;
    --m.typedCount;
    return key;
}

void DrainTypedKeys() {
    platform::Machine& m = M();
    platform::MachineLock hold;
    m.typedHead = 0;
    m.typedCount = 0;
}

int16_t mousePresent = 0;

void MouseReset() {
    // As the mouse driver did: pointer at the centre, no button down, the
    // whole screen as its range.
    platform::Machine& m = M();
    platform::MachineLock hold;
    m.mouseX = m.seenMouseX = 160;
    m.mouseY = m.seenMouseY = 100;
    m.mouseButtons = m.seenMouseButtons = 0;
    m.mouseClicks = 0;
    m.clickSeen = 0;
    m.rangeX1 = 0;
    m.rangeX2 = 319;
    m.rangeY1 = 0;
    m.rangeY2 = 199;
    mousePresent = -1;
}

void MouseSetRange(int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
    if (!mousePresent) return;
    platform::Machine& m = M();
    platform::MachineLock hold;
    m.rangeX1 = x1;
    m.rangeX2 = x2;
    m.rangeY1 = y1;
    m.rangeY2 = y2;
}

void MouseRead(int16_t& x, int16_t& y, int16_t& buttons) {
    if (!mousePresent) return;
    platform::PollStep();
    platform::Machine& m = M();
    platform::MachineLock hold;
    auto confine = [](int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    x = int16_t(confine(m.seenMouseX, m.rangeX1, m.rangeX2));
    y = int16_t(confine(m.seenMouseY, m.rangeY1, m.rangeY2));
    buttons = int16_t(LatchedButtons(m) & 3);
}

}  // namespace tudo
