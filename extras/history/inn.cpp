/*
 * Offers a night's rest and, if the player accepts and can pay, takes the price and restores the
 * party.
 */
#include "extras/history/counters.h"
#include "extras/history/scene_screen.h"
#include "extras/history/story_state.h"
#include "menu/menus.h"
#include "tudo/programs.h"
#include "tudo/sound.h"

namespace history {

bool RunInn(int32_t price) {
    Say(NightQuestion(price), false);
    tudo::Trace("history ask");
    if (menu::AskYesNo() != 1) return false;
    if (story.main.money < price) return Say(ShortOfMoney(), true);
    story.main.money -= price;
    HealParty();
    PassTime();
    // Shown without waiting, so that the sample is started before WaitPage holds the scene.
    Say(Rested(), false);
    tudo::PlaySample("voc\\heal.voc", 11000);
    return WaitPage();
}

}  // namespace history
