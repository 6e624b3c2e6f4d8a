/*
 * Ends a battle, won or lost, and writes what the next program needs. WinBattle shares out
 * experience and gold, shows the result, raises levels and saves the party; LoseBattle shows the
 * closing message and writes the quit word. AwardExperienceAndGold leaves each hero's points in
 * state.heroExp, where LevelUpAll looks for them, so it must run first. The hero table is saved
 * after the level-ups, or the bonus points would be lost. Both endings leave through CommonExit.
 */
#include "fight/victory.h"

#include <cmath>
#include <string>

#include "fight/battle.h"
#include "fight/battle_trace.h"
#include "fight/field.h"
#include "menu/chest_view.h"
#include "menu/item_pictures.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/sound_options.h"
#include "menu/party_bar.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "menu/windows.h"
#include "tudo/journal.h"
#include "tudo/music.h"
#include "tudo/sound.h"
#include "tudo/video.h"

namespace fight {

using menu::LabelledNumber;

namespace {

bool Portuguese() { return menu::ReadLanguage() != 0; }

void ShowBattleEnd() {
    DrawIdleEnemies();
    PlainRedraw();
    menu::DrawPartyPoints(state.heroStats);
    ShowField();
    tudo::DelayTicks(5);
}

void PlayEndMusic() {
    tudo::StopMusic();
    tudo::LoadMusic("midi\\reprise.mid");
    tudo::SetMusicLength(698);
    menu::ApplySoundOptions();
    tudo::StartMusic();
}

// Spends one point per round and draws the panel again, so the player sees each new value.
// Cancelling the list only asks again, so all points must be spent; at 0 the final values stay up
// until a key confirms them.
void BonusScreen(menu::HeroRecord& hero, int16_t points) {
    const bool pt = Portuguese();
    for (;;) {
        menu::TextPanel(7, 10, 12, LabelledNumber(pt ? "-N'ivel" : "-Level", hero.level) + "-",
                        LabelledNumber(LabelledNumber("HP=", hero.hp) + " /", hero.hpMax),
                        LabelledNumber(LabelledNumber("MP=", hero.mp) + " /", hero.mpMax),
                        LabelledNumber(pt ? "For=" : "Str=", hero.strength), LabelledNumber("Agi=", hero.agility),
                        LabelledNumber("Dex=", hero.dexterity), LabelledNumber("Int=", hero.intelligence), "", "");
        menu::LabelBox(200, 0, LabelledNumber("", points));
        if (points == 0) {
            menu::WaitConfirm();
            return;
        }
        int16_t choice = menu::ListMenu(6, "HP", "MP", pt ? "For" : "Str", "Agi", "Dex", "Int", "", "", "");
        if (choice == 0) continue;
        ApplyBonus(hero, choice);
        --points;
    }
}

}  // namespace

// At least 1, because ExperienceShare divides by the result.
int16_t LivingHeroes() {
    int16_t living = 5;
    for (int16_t h = 1; h <= 5; ++h)
        if (state.heroState[h] < 1) --living;
    return living < 1 ? 1 : living;
}

// Rounds to the nearest whole number, and an exact half to the even one: 10 among 4 is 2.5 and
// gives 2, while 14 among 4 is 3.5 and gives 4. The share is at least 1, even for a total of 0.
int32_t ExperienceShare(int32_t total, int16_t living) {
    int32_t share = total / living, rest = total % living;
    if (2 * rest > living || (2 * rest == living && share % 2 == 1)) ++share;
    return share < 1 ? 1 : share;
}

// Expects the level just reached, as LevelUpAll raises it first: going from 3 to 4 brings 4
// points.
int16_t BonusPointsFor(int16_t level) {
    if (level == 2 || level == 3) return 3;
    if (level >= 4 && level <= 7) return 4;
    return 5;
}

// The numbers are the rows of the list in BonusScreen, so both must keep the same order. HP and MP
// rise by 2 together with their maximum, the other values by 1.
void ApplyBonus(menu::HeroRecord& hero, int16_t choice) {
    switch (choice) {
        case 1: hero.hp += 2, hero.hpMax += 2; break;
        case 2: hero.mp += 2, hero.mpMax += 2; break;
        case 3: ++hero.strength; break;
        case 4: ++hero.agility; break;
        case 5: ++hero.dexterity; break;
        case 6: ++hero.intelligence; break;
        default: break;
    }
}

// The threshold is 10 times 2 to the power of the level: 20 points at level 1, 40 at level 2. With
// 19 points at level 1 the difference is exactly 1 and the hero waits; with 20 it is 0. The sum is
// done in double because high levels would overflow a 32-bit integer.
bool ReadyToLevel(int16_t level, int32_t experience) {
    if (level >= 100) return false;
    return !(std::ldexp(10.0, level) - double(experience) >= 1.0);
}

int32_t AwardExperienceAndGold() {
    menu::PartyExperience experience = menu::ReadExperience();
    const int16_t living = LivingHeroes();
    int32_t total = 0, gold = 0;
    // Sums over all five positions; the blank records of empty ones are included.
    for (int16_t i = 1; i <= 5; ++i) total += state.enemyStats[i].expValue, gold += state.enemyStats[i].goldValue;
    const int32_t share = ExperienceShare(total, living);
    for (int16_t h = 1; h <= 5; ++h) {
        // Knocked-out heroes get no share, but their points are still copied to heroExp for
        // LevelUpAll.
        if (state.heroState[h] == kFighting || state.heroState[h] == kGuarding)
            experience.points[h] = menu::AddCapped(experience.points[h], share);
        // Applies to all five slots, so a stored value above the limit is cut down even for a hero
        // who got nothing.
        if (experience.points[h] > menu::kMaxMoney) experience.points[h] = menu::kMaxMoney;
        state.heroExp[h] = experience.points[h];
    }
    menu::WriteExperience(experience);
    menu::AddMoney(gold);
    // The whole total, before sharing, which is the number the victory message shows.
    return total;
}

void LevelUpAll() {
    const bool pt = Portuguese();
    for (int16_t a = 1; a <= 5; ++a) {
        menu::HeroRecord& hero = state.heroStats.slot[a];
        // Tested once per hero, so a battle brings one level at most, however many points it gave.
        if (!ReadyToLevel(hero.level, state.heroExp[a])) continue;
        ++hero.level;
        tudo::PlaySample("voc\\heal.voc", 22000);
        const std::string name = menu::HeroDisplayName(hero.charId);
        if (pt)
            menu::MessageWindow("r" + menu::HeroPictureName(hero.charId), " " + name + " avan,cou um n'ivel.",
                                "Distribui,c~ao de b^onus.", "");
        else
            menu::MessageWindow("r" + menu::HeroPictureName(hero.charId), " " + name + "' s level has increased.",
                                "Bonus points distribution.", "");
        TraceLevelUp(a);
        BonusScreen(hero, BonusPointsFor(hero.level));
    }
}

// Only boss 1 has a reward here; any other number returns at once.
void BossReward(int16_t boss) {
    if (boss != 1) return;
    menu::FillBox(5, 152, 314, 195, 4);
    menu::PutFoundItem(menu::ItemPictureFile(57));
    int16_t message = 110;
    menu::ShowMessage(message);
}

void WinBattle() {
    TraceBattleEnd("won");
    tudo::StopMusic();
    tudo::LoadMusic("midi\\victory.mid");
    menu::ApplySoundOptions();
    tudo::StartMusic();
    ShowBattleEnd();

    // The rewards, the level-ups and "camp" are one change: a battle stopped
    // before its end is fought again without its rewards kept.
    tudo::BeginChange();
    const int32_t total = AwardExperienceAndGold();

    menu::OpenMessageWindow();
    tudo::PlaySample("voc\\click.voc", 11000);
    if (Portuguese())
        menu::MessageWindow("", " Vit'oria!", LabelledNumber("Voc^e ganhou", total) + " exp.", "");
    else
        menu::MessageWindow("", " Victory!", LabelledNumber("You got", total) + " exp.", "");

    // The fanfare plays to its end before the party moves on.
    for (;;) {
        int32_t elapsed = tudo::MusicElapsed();
        // Leaving on 0 matters as well: a reading that stays at 0 would never pass 87, and the
        // loop would not end.
        if (elapsed > 87 || elapsed == 0) break;
        tudo::WaitRetrace(1);
    }
    PlayEndMusic();
    menu::WaitConfirm();
    LevelUpAll();
    // Comes after the level-ups and before the camp word, still inside the change begun above.
    if (state.bossNo != 0) BossReward(state.bossNo);

    menu::WriteModeWord(menu::kCampWord);
    menu::SaveHeroTable(state.heroStats);
    CommonExit();
}

// Saves neither the hero table nor any reward; the quit word is all that is written, and only once
// the player has confirmed the message.
void LoseBattle() {
    TraceBattleEnd("lost");
    PlayEndMusic();
    ShowBattleEnd();
    menu::OpenMessageWindow();
    tudo::PlaySample("voc\\click.voc", 11000);
    if (Portuguese())
        menu::MessageWindow("", " Voc^e foi incapaz de vencer o poder", "de Morvane.", "A aventura acaba aqui.");
    else
        menu::MessageWindow("", " You were unable to defeat the power", "of Morvane.", "The adventure ends here.");
    menu::WaitConfirm();
    tudo::BeginChange();
    menu::WriteModeWord(menu::kQuitWord);
    CommonExit();
}

}  // namespace fight
