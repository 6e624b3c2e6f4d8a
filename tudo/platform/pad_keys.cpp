#include "tudo/platform/pad_keys.h"

#include <algorithm>

namespace tudo::platform {

const uint8_t kPadKeyCodes[6] = {72, 80, 75, 77, 28, 1};

namespace {

// Bits 0 to 3 are the arrows, in the order of kPadKeyCodes.
enum : uint8_t { kEnter = 16, kEscape = 32 };

// One way of the stick, with its latch.
bool Lean(bool& leaning, int amount) {
    if (leaning)
        leaning = amount > kStickRelease;
    else
        leaning = amount > kStickPress;
    return leaning;
}

std::vector<PadKeyChange> Deliver(Pads& pads) {
    uint8_t now = 0;
    for (const PadSlot& slot : pads.slots) now |= slot.held;
    std::vector<PadKeyChange> changes;
    for (bool down : {false, true})
        for (int i = 0; i < 6; ++i) {
            const uint8_t bit = uint8_t(1 << i);
            if ((now & bit) != (pads.delivered & bit) && bool(now & bit) == down)
                changes.push_back({kPadKeyCodes[i], down});
        }
    pads.delivered = now;
    return changes;
}

}  // namespace

std::vector<PadKeyChange> PadMoved(Pads& pads, int id, const PadState& state) {
    auto it = std::find_if(pads.slots.begin(), pads.slots.end(), [id](const PadSlot& s) { return s.id == id; });
    if (it == pads.slots.end()) it = pads.slots.insert(pads.slots.end(), PadSlot{id});
    // The stick's latches are updated even while the d-pad holds the way,
    // so letting go of either tells the truth.
    PadSlot& slot = *it;
    slot.held = 0;
    bool leans[4] = {Lean(slot.leanUp, -state.stickY), Lean(slot.leanDown, state.stickY),
                     Lean(slot.leanLeft, -state.stickX), Lean(slot.leanRight, state.stickX)};
    const bool pressed[4] = {state.up, state.down, state.left, state.right};
    for (int i = 0; i < 4; ++i)
        if (leans[i] || pressed[i]) slot.held |= uint8_t(1 << i);
    if (state.a || state.start) slot.held |= kEnter;
    if (state.b) slot.held |= kEscape;
    return Deliver(pads);
}

std::vector<PadKeyChange> PadGone(Pads& pads, int id) {
    pads.slots.erase(
        std::remove_if(pads.slots.begin(), pads.slots.end(), [id](const PadSlot& s) { return s.id == id; }),
        pads.slots.end());
    return Deliver(pads);
}

}  // namespace tudo::platform
