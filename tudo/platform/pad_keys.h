// Game controllers as keys: the d-pad and the left stick are the arrow
// keys, A and Start are Enter, B is Escape. Every pad of the session counts:
// a key is held while any pad holds it, and a pad that goes away lets go of
// what only it held.
#pragma once
#include <cstdint>
#include <vector>

namespace tudo::platform {

// One pad as it is now; the stick from -32768 (left, up) to 32767.
struct PadState {
    bool up = false, down = false, left = false, right = false;
    bool a = false, b = false, start = false;
    int stickX = 0, stickY = 0;
};

// The stick leans a way once past kStickPress and stops leaning only back
// inside kStickRelease, so a stick resting near the edge does not chatter.
constexpr int kStickPress = 16000;
constexpr int kStickRelease = 9000;

struct PadKeyChange {
    uint8_t code;  // PC scan code
    bool down;
};

struct PadSlot {
    int id;
    bool leanLeft = false, leanRight = false, leanUp = false, leanDown = false;
    uint8_t held = 0;  // bits of kPadKeyCodes
};

struct Pads {
    std::vector<PadSlot> slots;
    uint8_t delivered = 0;  // bits of kPadKeyCodes the game was told are down
};

// The scan codes the pads press, bit 0 first: up, down, left, right, Enter, Escape.
extern const uint8_t kPadKeyCodes[6];

// The key changes after pad `id` (new or known) is in `state`: releases
// first, then presses, each in the order of kPadKeyCodes.
std::vector<PadKeyChange> PadMoved(Pads& pads, int id, const PadState& state);
// The key changes after pad `id` went away.
std::vector<PadKeyChange> PadGone(Pads& pads, int id);

}  // namespace tudo::platform
