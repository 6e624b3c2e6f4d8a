/*
 * Runs a scene as one pass over its steps, with a single flag carrying the player's wish to skip
 * from one step to the next. Steps that only show something test the flag first, while steps that
 * change the story state run regardless. A gift does both: the state changes first, then a window
 * reports the result and may itself start the skip.
 */
#include "extras/history/scene_player.h"

#include "extras/history/counters.h"
#include "extras/history/scene_screen.h"
#include "extras/history/story_state.h"
#include "menu/chest_view.h"
#include "menu/formats/catalogues.h"
#include "menu/formats/hero_table.h"
#include "menu/item_pictures.h"

namespace history {
namespace {

// A gift is shown the way a chest shows what it held.
bool ShowItemGift(int16_t id, int16_t slot) {
    // Slot 0 means that no backpack had room, so the carrier stays empty and no hero record is
    // looked up.
    const std::string carrier = slot == 0 ? "" : menu::HeroDisplayName(Heroes().slot[slot].charId);
    const Window window = ItemGift(menu::ItemName(id), carrier);
    ShowPage(window.line1, window.line2, window.line3);
    menu::PutFoundItem(menu::BackpackPictureFile(id));
    return WaitPage();
}

bool ShowMoneyGift(int32_t amount) {
    const Window window = MoneyGift(amount);
    ShowPage(window.line1, window.line2, window.line3);
    return WaitPage();
}

}  // namespace

// The result refers into scene.steps, so the scene must outlive every use of it.
const SceneStep& PlayScene(const Scene& scene, const SceneBook& book) {
    bool skipped = false;
    for (const SceneStep& step : scene.steps) {
        switch (step.kind) {
            case StepKind::kMusic:
                if (!skipped) ChangeMusic(step.name, step.number);
                break;
            case StepKind::kPicture:
                if (!skipped) ChangePicture(step.name);
                break;
            case StepKind::kPortrait:
                if (!skipped) ChangePortrait(step.name);
                break;
            case StepKind::kPage:
                if (skipped) break;
                ShowPage(step.lines[0], step.lines[1], step.lines[2]);
                skipped = WaitPage();
                break;
            case StepKind::kStage:
                SetStage(int16_t(step.number));
                break;
            case StepKind::kJoin:
                JoinParty(int16_t(step.number));
                break;
            case StepKind::kItem: {
                // Given before the skip is tested, or a skipped scene would lose the item; the
                // slot tells the window who carries it.
                const int16_t slot = GiveItem(int16_t(step.number));
                if (!skipped) skipped = ShowItemGift(int16_t(step.number), slot);
                break;
            }
            case StepKind::kMoney:
                GiveMoney(step.number);
                if (!skipped) skipped = ShowMoneyGift(step.number);
                break;
            case StepKind::kMove:
                MoveParty(step.name, step.x, step.y);
                break;
            case StepKind::kHeal:
                HealParty();
                break;
            case StepKind::kInn:
                // A night at the inn can start a skip too; a shop returns nothing and leaves the
                // flag alone.
                if (!skipped) skipped = RunInn(step.number);
                break;
            case StepKind::kShop:
                if (!skipped) RunShop(step.wares, book);
                break;
            case StepKind::kNext:
                return step;
        }
    }
    // Reached only by a scene without a kNext step; back() needs at least one step.
    return scene.steps.back();
}

}  // namespace history
