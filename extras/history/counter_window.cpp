#include "extras/history/counters.h"
#include "extras/history/scene_screen.h"
#include "extras/history/story_state.h"
#include "menu/screen_boxes.h"
#include "menu/windows.h"

namespace history {

// The purse stands at the top left, where no menu of the counters opens.
bool Say(const Window& window, bool wait) {
    ShowPage(window.line1, window.line2, window.line3);
    menu::LabelBox(12, 10, menu::LabelledNumber("$", story.main.money));
    return wait && WaitPage();
}

}  // namespace history
