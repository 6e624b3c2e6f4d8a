/*
 * Runs the menu over the map: each round redraws the screen, asks for one of five choices and
 * hands over to the matching screen. The screens share the hero table in the roam state, so a
 * change made to it in one shows at the next redraw. Leaving without a choice saves that table and
 * returns to the map. A new party order and a confirmed quit instead open a change and leave the
 * menu with it still open.
 */
#include "roam/field_menu.h"

#include <string>

#include "menu/field_spells.h"
#include "menu/formats/hero_table.h"
#include "menu/inventory.h"
#include "menu/map_actions.h"
#include "menu/item_screen.h"
#include "menu/menus.h"
#include "menu/messages.h"
#include "menu/formats/mode_file.h"
#include "menu/formats/options.h"
#include "menu/party_bar.h"
#include "menu/save_slots.h"
#include "menu/screen_boxes.h"
#include "menu/formats/state_files.h"
#include "menu/status_screen.h"
#include "menu/waits.h"
#include "menu/widget_state.h"
#include "menu/windows.h"
#include "roam/events.h"
#include "roam/map_view.h"
#include "roam/roam_state.h"
#include "tudo/journal.h"
#include "tudo/keyboard.h"
#include "tudo/music.h"
#include "tudo/programs.h"
#include "tudo/sound.h"

namespace roam {

namespace {

// A text's place in its array is its choice number less one, so group[1] is choice 2 and
// reordering the texts means reordering the tests in FieldMenu.
struct FieldMenuTexts {
    const char* top[5];
    const char* group[2];
    const char* system[2];
    const char* cannotCast;  // after the member's name
    const char* saveLine1;
    const char* saveLine2;
    const char* saving;
    const char* quitLine;
};

constexpr FieldMenuTexts kPortuguese = {
    {"Status", "Item", "Magia", "Grupo", "Sistema"},
    {"Ordem", "Invent'ario"},
    {"Salvar", "Sair"},
    " n~ao pode usar magias agora.",
    " Salvar jogo.",
    "Tem certeza?",
    "Salvando...",
    " Voc^e quer mesmo abandonar este jogo?",
};
// DrawText treats the apostrophe as an accent that shares the next character's cell, so the space
// in "can' t" keeps the t from being drawn over it.
constexpr FieldMenuTexts kEnglish = {
    {"Status", "Item", "Spell", "Group", "System"},
    {"Order", "Inventory"},
    {"Save", "Quit"},
    " can' t cast spells now.",
    " Save game.",
    "Are you sure?",
    "Saving...",
    " Are you sure you want to quit?",
};

// Returns a constant table, so a caller may keep the reference while the language is read again
// elsewhere.
const FieldMenuTexts& Texts() { return menu::ReadLanguage() != 0 ? kPortuguese : kEnglish; }

void DrawMenuScreen() {
    tudo::MouseSetRange(1, 302, 1, 185);
    // The view comes first so that the party frames, the names, the points and the money stay on
    // top of it.
    DrawViewFrame();
    menu::DrawPartyFrames();
    menu::DrawPartyNames(state.heroTable);
    menu::DrawPartyPoints(state.heroTable);
    menu::LabelBox(249, 140, menu::LabelledNumber("$", menu::ReadMoney()));
}

void CastSpellOfMember() {
    int16_t slot = menu::ChoosePartyMember(30, 43, state.heroTable);
    // Slot 0 means that no member was chosen, here and at the other member choices.
    if (slot == 0) return;
    const menu::HeroRecord& member = state.heroTable.slot[slot];
    // A member without hit points gets the refusal and never reaches the spell menu.
    if (member.hp == 0) {
        menu::OpenMessageWindow();
        menu::MessageWindow("", " " + menu::HeroDisplayName(member.charId) + Texts().cannotCast, "", "");
        menu::WaitConfirm();
        return;
    }
    menu::CastFieldSpell(slot, state.heroTable, state.encounterRange);
}

// True when the party order changed and the menu has to close.
bool ChangeOrder() {
    int16_t first = menu::ChoosePartyMember(80, 20, state.heroTable);
    if (first == 0) return false;
    int16_t second = menu::ChoosePartyMember(140, 20, state.heroTable);
    // Cancelling either choice or picking the same member twice ends here, before a change is
    // opened, so nothing needs undoing.
    if (second == 0 || second == first) return false;
    // The exchange of the two slots' files ends roam: one change.
    tudo::BeginChange();
    menu::SwapPartySlots(first, second, state.heroTable, state.exitReason);
    // Saved after the exchange, so the file holds the new order, and inside the same change as the
    // swapped slot files.
    menu::SaveHeroTable(state.heroTable);
    return true;
}

// The save utility copies current\ into the slot, so everything is written
// first; current\stat.dat still says "camp", so a loaded game goes on here.
void SaveGame() {
    int16_t slot = menu::ChooseSaveSlot();
    if (slot == 0) return;
    const FieldMenuTexts& texts = Texts();
    menu::OpenMessageWindow();
    menu::MessageWindow("", texts.saveLine1, texts.saveLine2, "");
    // Only the answer 1 goes on; any other leaves the files as they were.
    if (menu::AskYesNo() != 1) return;
    menu::LabelBox(100, 100, texts.saving);
    // The slot gets the party and main.dat of one moment.
    tudo::BeginChange();
    menu::WriteMainState(state.mainState);
    menu::SaveHeroTable(state.heroTable);
    // Must come before savegame starts, because that program copies the files themselves and not
    // what is in memory.
    tudo::CommitChange();
    tudo::StopMusic();
    // The argument is the letter S and the slot number, so slot 2 is passed as "S2". The music is
    // stopped around the run and started again afterwards.
    tudo::RunProgram({"savegame", "S" + std::to_string(slot)});
    tudo::StartMusic();
}

// What was played since the last save is lost: the party is not written.
void QuitGame() {
    menu::OpenMessageWindow();
    menu::MessageWindow("", Texts().quitLine, "", "");
    if (menu::AskYesNo() != 1) return;
    // The change opened here holds the quit word and stays open on return; exitReason tells the
    // rest of roam to stop.
    tudo::BeginChange();
    menu::WriteModeWord(menu::kQuitWord);
    state.exitReason = kLeave;
}

}  // namespace

void FieldMenu() {
    // Set before the loop, because the item screen opened by choice 2 reaches the map through
    // these two functions.
    menu::state.mapActions = {FieldItemEffect, StoreInChest};
    tudo::PlaySample("voc\\click.voc", 11000);
    for (;;) {
        // Drawn anew each round, since the screens opened below draw over it. The texts are
        // fetched again too, so a new language shows at once.
        DrawMenuScreen();
        const FieldMenuTexts& texts = Texts();
        const char* const* top = texts.top;
        int16_t choice = menu::SmallMenu(5, 10, 10, top[0], top[1], top[2], top[3], top[4]);
        if (choice == 0) {
            menu::SaveHeroTable(state.heroTable);
            return;
        }
        if (choice == 1) {
            // The y passed to each submenu grows by about 10 per choice (23, 33, 43, 52, 62), in
            // step with the entry it belongs to.
            int16_t slot = menu::ChoosePartyMember(30, 23, state.heroTable);
            if (slot != 0) menu::StatusScreen(slot, state.heroTable);
        } else if (choice == 2) {
            int16_t slot = menu::ChoosePartyMember(30, 33, state.heroTable);
            if (slot != 0) menu::ItemScreen(slot, state.heroTable);
        } else if (choice == 3) {
            CastSpellOfMember();
        } else if (choice == 4) {
            int16_t group = menu::SmallMenu(2, 20, 52, texts.group[0], texts.group[1], "", "", "");
            // Leaves without another save, as ChangeOrder has already written the table. When it
            // was cancelled, group is still 1, the next test fails and the menu is shown again.
            if (group == 1 && ChangeOrder()) return;
            if (group == 2) menu::InventoryScreen();
        } else if (choice == 5) {
            int16_t system = menu::SmallMenu(2, 20, 62, texts.system[0], texts.system[1], "", "", "");
            if (system == 1) SaveGame();
            if (system == 2) {
                QuitGame();
                return;
            }
        }
    }
}

}  // namespace roam
