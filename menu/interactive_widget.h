// The pattern every menu-like widget shares: its frame grows, the player
// moves a highlight with the arrows or points with the mouse, and Enter, a
// click, Escape, Delete or the right button ends it.
#pragma once
#include <cstdint>
#include <string>

namespace menu {

enum class WidgetKind { SmallMenu, ListMenu, YesNo, SlotChooser };

struct InteractiveWidget {
    WidgetKind kind = WidgetKind::SmallMenu;
    int16_t count = 1;
    int16_t x = 0, y = 0;       // only the small menu is placed by its caller
    std::string entries[10];    // 1..9; an empty text draws nothing
    int16_t highlighted = 1;
};

// Runs the widget until the player chooses (1..count) or cancels (0). The
// keyboard handler is not installed when it returns.
int16_t RunInteractiveWidget(InteractiveWidget& widget);

}  // namespace menu
