/*
 * Draws two pages over the screen it is given and waits for a confirmation after each one. The
 * first page takes its figures from the hero table passed in and from the experience file; the
 * second reads the two spell files of the same slot and is drawn over the first without clearing
 * it. Labels that differ between the languages come from one of two tables, so one layout serves
 * both.
 */
#include "menu/status_screen.h"

#include <cmath>
#include <limits>
#include <string>

#include "menu/formats/catalogues.h"
#include "menu/item_pictures.h"
#include "menu/formats/options.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/waits.h"
#include "menu/windows.h"
#include "tudo/picture.h"

namespace menu {

namespace {

// Both tables below fill these fields by position, so a new field needs its text at the same place
// in each.
struct StatusLabels {
    const char* level;
    const char* strength;
    const char* attack;
    const char* defense;
    const char* nextLevel;
    const char* weapons;
    const char* spells;
    const char* fieldSpells;
    const char* battleSpells;
};

constexpr StatusLabels kPortuguese = {"Nivel", "For=",  "Ataque=", "Defesa=", "Prox=",
                                      "Armas", "Magias", "Campo",  "Combate"};
constexpr StatusLabels kEnglish = {"Level",   "Str=",   "Attack=", "Defense=", "Next=",
                                   "Weapons", "Spells", "Camp",    "Combat"};

const StatusLabels& Labels() { return ReadLanguage() != 0 ? kPortuguese : kEnglish; }

// The inner outline leaves columns 10 to 65 and rows 11 to 56 free, exactly the 56 by 46 pixels of
// the picture.
void DrawPortrait(int16_t charId) {
    tudo::Picture portrait(tudo::Picture::WordsFor(56, 46));
    tudo::LoadImage("gif\\R" + HeroPictureName(charId) + ".ros", portrait);
    OutlineBox(8, 9, 67, 58, kOuterOutline);
    OutlineBox(9, 10, 66, 57, kInnerOutline);
    tudo::PutPicture(10, 11, portrait);
}

void DrawFirstPage(const HeroRecord& hero, int32_t experience) {
    DrawPortrait(hero.charId);
    LabelBox(70, 8, HeroDisplayName(hero.charId));
    // The inner call builds the text with the current points and the outer one appends the maximum
    // after the slash.
    TextPanel(3, 70, 23, LabelledNumber(Labels().level, hero.level),
              LabelledNumber(LabelledNumber("HP=", hero.hp) + " /", hero.hpMax),
              LabelledNumber(LabelledNumber("MP=", hero.mp) + " /", hero.mpMax), "", "", "", "", "", "");
    TextPanel(6, 9, 60, LabelledNumber(Labels().strength, hero.strength), LabelledNumber("Agi=", hero.agility),
              LabelledNumber("Dex=", hero.dexterity), LabelledNumber("Int=", hero.intelligence),
              LabelledNumber(Labels().attack, hero.attack), LabelledNumber(Labels().defense, hero.defense), "", "",
              "");

    DrawFrame(111, 74, 132, 109);
    const int16_t equipped[3] = {hero.hand1, hero.hand2, hero.wear};
    // k - 14 picks the item and 10 * k - 63 gives y 77, 87 and 97, the heights at which the panel
    // at y 74 writes the three names.
    for (int16_t k = 14; k <= 16; ++k) PutItemPicture(114, int16_t(10 * k - 63), ItemPictureFile(equipped[k - 14]));
    LabelBox(132, 61, Labels().weapons);
    TextPanel(3, 132, 74, ItemName(hero.hand1), ItemName(hero.hand2), ItemName(hero.wear), "", "", "", "", "", "");

    TextPanel(2, 9, 128, LabelledNumber("Exp=", experience),
              LabelledNumber(Labels().nextLevel, ExperienceToNextLevel(hero.level, experience)), "", "", "", "",
              "", "", "");
}

void DrawSpellPage(int16_t slot) {
    SpellList field = ReadSpellList(FieldSpellFile(slot));
    SpellList battle = ReadSpellList(BattleSpellFile(slot));
    LabelBox(174, 48, Labels().spells);
    TextPanel(1, 111, 61, Labels().fieldSpells, "", "", "", "", "", "", "", "");
    TextPanel(1, 209, 61, Labels().battleSpells, "", "", "", "", "", "", "", "");
    // The headings must be drawn before these lists: a one-line panel at y 61 reaches down to y
    // 76, and the list's frame starts at y 74 and covers its lower edge.
    auto names = [](const SpellList& list, int16_t x) {
        TextPanel(8, x, 74, SpellName(list.place[1]), SpellName(list.place[2]), SpellName(list.place[3]),
                  SpellName(list.place[4]), SpellName(list.place[5]), SpellName(list.place[6]),
                  SpellName(list.place[7]), SpellName(list.place[8]), "");
    };
    names(field, 111);
    names(battle, 209);
}

}  // namespace

// Level 3 with 50 experience gives 10 * 8 - 50 = 30. The result is negative once the experience
// exceeds the threshold.
int32_t ExperienceToNextLevel(int16_t level, int32_t experience) {
    float needed = 10.0f * std::pow(2.0f, float(level)) - float(experience);
    double rounded = std::nearbyint(double(needed));
    // Converting a value outside the 32-bit range is undefined, so it is clamped first; with no
    // experience that happens from level 28 on, where 10 * 2^28 is 2684354560.
    if (rounded > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (rounded < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(rounded);
}

void StatusScreen(int16_t slot, const HeroTable& table) {
    PartyExperience experience = ReadExperience();
    DrawFirstPage(table.slot[slot], experience.points[slot]);
    // Returns only after the release, so one long press cannot confirm both pages.
    WaitConfirm();
    Beep();
    DrawSpellPage(slot);
    WaitConfirm();
}

}  // namespace menu
